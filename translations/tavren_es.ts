<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Device</name>
    <message>
        <source>dawn -18°</source>
        <translation>alba −18°</translation>
    </message>
    <message>
        <source>dawn -15°</source>
        <translation>alba −15°</translation>
    </message>
    <message>
        <source>dawn -12°</source>
        <translation>alba −12°</translation>
    </message>
    <message>
        <source>dawn -6°</source>
        <translation>alba −6°</translation>
    </message>
    <message>
        <source>sunrise</source>
        <translation>salida del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>mediodía solar</translation>
    </message>
    <message>
        <source>sunset</source>
        <translation>puesta del sol</translation>
    </message>
    <message>
        <source>dusk -6°</source>
        <translation>anochecer −6°</translation>
    </message>
    <message>
        <source>dusk -12°</source>
        <translation>anochecer −12°</translation>
    </message>
    <message>
        <source>dusk -15°</source>
        <translation>anochecer −15°</translation>
    </message>
    <message>
        <source>dusk -18°</source>
        <translation>anochecer −18°</translation>
    </message>
    <message>
        <source>+%1 h</source>
        <translation>+%1 h</translation>
    </message>
    <message>
        <source>+%1 min</source>
        <translation>+%1 min</translation>
    </message>
    <message>
        <source>after the last piece</source>
        <translation>después del último tramo</translation>
    </message>
    <message>
        <source>did not settle</source>
        <translation>no ha convergido</translation>
    </message>
    <message>
        <source>no event</source>
        <translation>no hay evento</translation>
    </message>
    <message>
        <source>moonrise</source>
        <translation>salida de la luna</translation>
    </message>
    <message>
        <source>moonset</source>
        <translation>puesta de la luna</translation>
    </message>
    <message>
        <source>next day: no moonrise on the date</source>
        <translation>día siguiente: no hay salida de la luna en esa fecha</translation>
    </message>
    <message>
        <source>day before: no moonset on the date</source>
        <translation>día anterior: no hay puesta de la luna en esa fecha</translation>
    </message>
    <message>
        <source>the file has no such block</source>
        <translation>el archivo no tiene este bloque</translation>
    </message>
    <message>
        <source>the file holds nothing for that date</source>
        <translation>el archivo no contiene nada para esa fecha</translation>
    </message>
    <message>
        <source>a value the block cannot be read with</source>
        <translation>un valor con el que no se puede leer el bloque</translation>
    </message>
    <message>
        <source>sun: %1</source>
        <translation>sol: %1</translation>
    </message>
    <message>
        <source>Moon: %1</source>
        <translation>Luna: %1</translation>
    </message>
    <message>
        <source>clock: standard time (daylight saving: %1)</source>
        <translation>reloj: hora de invierno (horario de verano: %1)</translation>
    </message>
    <message>
        <source>clock at 12:00: summer time, standard time %1</source>
        <translation>reloj a las 12:00: horario de verano, hora de invierno %1</translation>
    </message>
    <message>
        <source>clock at 12:00: standard time</source>
        <translation>reloj a las 12:00: hora oficial de invierno</translation>
    </message>
    <message>
        <source>sign: %1</source>
        <translation>signo: %1</translation>
    </message>
    <message>
        <source>sign at 12:00: %1, next %2 at %3 standard time</source>
        <translation>signo a las 12:00: %1; el siguiente, %2, el %3 (hora de invierno)</translation>
    </message>
    <message>
        <source>device</source>
        <translation>dispositivo</translation>
    </message>
    <message>
        <source>exact</source>
        <translation>exacta</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>%1; exact: %2</source>
        <translation>%1; exacta: %2</translation>
    </message>
    <message>
        <source>exact: %1</source>
        <translation>exacta: %1</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Tavren</source>
        <translation>Tavren</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Català</source>
        <translation>Català</translation>
    </message>
    <message>
        <source>Español</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The data file ZAstro1.txt for your place, made in this page: nothing is sent anywhere.</source>
        <translation>El archivo de datos ZAstro1.txt de su lugar, hecho en esta página: no se envía nada a ninguna parte.</translation>
    </message>
    <message>
        <source>Detailed info</source>
        <translation>Información detallada</translation>
    </message>
    <message>
        <source>Starting date</source>
        <translation>Fecha inicial</translation>
    </message>
    <message>
        <source>Final date</source>
        <translation>Fecha final</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Localización</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>A town of at least 1000 people sets the place, the zone and the rules (towns from</source>
        <translation>Una localidad de al menos 1000 habitantes fija el lugar, la zona horaria y las reglas (localidades de</translation>
    </message>
    <message>
        <source>GeoNames</source>
        <translation>GeoNames</translation>
    </message>
    <message>
        <source>, CC BY 4.0)</source>
        <translation>, CC BY 4.0)</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitud</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Degrees and minutes (41 23) or decimal degrees (41.3833)</source>
        <translation>Grados y minutos (41 23) o grados decimales (41.3833)</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>W</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Degrees and minutes (2 11) or decimal degrees (2.1833)</source>
        <translation>Grados y minutos (2 11) o grados decimales (2.1833)</translation>
    </message>
    <message>
        <source>Use my location</source>
        <translation>Usar mi ubicación</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Zona horaria</translation>
    </message>
    <message>
        <source>Whole hours east of UT</source>
        <translation>Horas enteras al este del tiempo universal</translation>
    </message>
    <message>
        <source>Zone and rules of this browser</source>
        <translation>Zona horaria y reglas de este navegador</translation>
    </message>
    <message>
        <source>DST Rules</source>
        <translation>Reglas del horario de verano</translation>
    </message>
    <message>
        <source>Info to generate</source>
        <translation>Información a generar</translation>
    </message>
    <message>
        <source>Moon Rise &amp; Set Times</source>
        <translation>Salida y puesta de la Luna</translation>
    </message>
    <message>
        <source>Generate INI file</source>
        <translation>Generar el archivo INI</translation>
    </message>
    <message>
        <source>Download ZAstro1.txt again</source>
        <translation>Volver a descargar ZAstro1.txt</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>El archivo</translation>
    </message>
    <message>
        <source>What the device shows</source>
        <translation>Lo que muestra el dispositivo</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>The year</source>
        <translation>El año</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>Tavren is free software under the</source>
        <translation>Tavren es software libre con la</translation>
    </message>
    <message>
        <source>MIT licence</source>
        <translation>licencia MIT</translation>
    </message>
    <message>
        <source>; the towns come from GeoNames under CC BY 4.0.</source>
        <translation>; las localidades proceden de GeoNames con la licencia CC BY 4.0.</translation>
    </message>
    <message>
        <source>Barcelona</source>
        <translation>Barcelona</translation>
    </message>
    <message>
        <source>Towns</source>
        <translation>Localidades</translation>
    </message>
    <message>
        <source>Latitude hemisphere</source>
        <translation>Hemisferio de la latitud</translation>
    </message>
    <message>
        <source>Longitude hemisphere</source>
        <translation>Hemisferio de la longitud</translation>
    </message>
    <message>
        <source>First rule</source>
        <translation>Primera regla</translation>
    </message>
    <message>
        <source>Second rule</source>
        <translation>Segunda regla</translation>
    </message>
    <message>
        <source>occurrence</source>
        <translation>ordinal</translation>
    </message>
    <message>
        <source>weekday</source>
        <translation>día de la semana</translation>
    </message>
    <message>
        <source>month</source>
        <translation>mes</translation>
    </message>
    <message>
        <source>hour of the change</source>
        <translation>hora del cambio</translation>
    </message>
    <message>
        <source>hour after the change</source>
        <translation>hora después del cambio</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Método</translation>
    </message>
    <message>
        <source>%1 has both a sign and a letter; give the one or the other</source>
        <translation>%1 tiene a la vez un signo y una letra; indique uno u otra</translation>
    </message>
    <message>
        <source>%1 is neither degrees and minutes nor decimal degrees (for example %2 or %3)</source>
        <translation>%1 no son ni grados y minutos ni grados decimales (por ejemplo, %2 o %3)</translation>
    </message>
    <message>
        <source>%1 is not a date like %2</source>
        <translation>%1 no es una fecha como %2</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Place: the towns cannot be loaded (%1)</source>
        <translation>Lugar: no se pueden cargar las localidades (%1)</translation>
    </message>
    <message>
        <source>%1 (%2 people)</source>
        <translation>%1 (%2 habitantes)</translation>
    </message>
    <message>
        <source>This browser does not tell its position.</source>
        <translation>Este navegador no indica su posición.</translation>
    </message>
    <message>
        <source>No position: %1</source>
        <translation>No hay posición: %1</translation>
    </message>
    <message>
        <source>Generating…</source>
        <translation>Generando…</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>aviso: %1</translation>
    </message>
    <message>
        <source>ZAstro1.txt made in %1 ms.</source>
        <translation>ZAstro1.txt hecho en %1 ms.</translation>
    </message>
    <message>
        <source>Sun times from %1 to %2</source>
        <translation>Horas del sol del %1 al %2</translation>
    </message>
    <message>
        <source>device − exact, minutes</source>
        <translation>dispositivo − exacta, minutos</translation>
    </message>
    <message>
        <source>−18° (astronomical)</source>
        <translation>−18° (astronómico)</translation>
    </message>
    <message>
        <source>−15°</source>
        <translation>−15°</translation>
    </message>
    <message>
        <source>−12° (nautical)</source>
        <translation>−12° (náutico)</translation>
    </message>
    <message>
        <source>−6° (civil)</source>
        <translation>−6° (crepúsculo civil)</translation>
    </message>
    <message>
        <source>sunrise, sunset</source>
        <translation>salida y puesta del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>mediodía solar</translation>
    </message>
    <message>
        <source>exact, each day</source>
        <translation>exacta, cada día</translation>
    </message>
    <message>
        <source>summer time</source>
        <translation>horario de verano</translation>
    </message>
    <message>
        <source>evening</source>
        <translation>tarde</translation>
    </message>
    <message>
        <source>beyond the scale</source>
        <translation>fuera de escala</translation>
    </message>
    <message>
        <source>what the fit promises</source>
        <translation>lo que promete el ajuste</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Preciso</translation>
    </message>
    <message>
        <source>Reference: the times every earlier file held, byte for byte; away from the tropics the device reads them minutes off the sky.</source>
        <translation>Referencia: las horas que tenía cada archivo anterior, byte a byte; fuera de los trópicos el dispositivo las lee a unos minutos del cielo.</translation>
    </message>
    <message>
        <source>Precise: the Sun and the Moon from the IAU&apos;s standard routines, which the device reads within a few minutes of the sky.</source>
        <translation>Preciso: el Sol y la Luna de las rutinas estándar de la UAI, que el dispositivo lee a pocos minutos del cielo.</translation>
    </message>
    <message>
        <source>Exact times by</source>
        <translation>Horas exactas por el método</translation>
    </message>
    <message>
        <source>The device&apos;s sun times (lines) over the exact daily times (grey) by the method chosen above, in local standard time, summer time shaded; below, the device less the exact times in minutes.</source>
        <translation>Las horas del sol del dispositivo (líneas) sobre las horas exactas de cada día (gris) por el método elegido arriba, en hora oficial de invierno local, con el horario de verano sombreado; debajo, la diferencia entre el dispositivo y las horas exactas, en minutos.</translation>
    </message>
    <message>
        <source>The precise method computes with ERFA, under its</source>
        <translation>El método preciso calcula con ERFA, bajo su</translation>
    </message>
    <message>
        <source>BSD 3-clause licence</source>
        <translation>licencia BSD de 3 cláusulas</translation>
    </message>
    <message>
        <source>the worker did not start</source>
        <translation>el proceso de trabajo no se ha iniciado</translation>
    </message>
    <message>
        <source>The run failed: %1</source>
        <translation>La generación ha fallado: %1</translation>
    </message>
    <message>
        <source>zone %1 (the standard offset of %2)</source>
        <translation>zona %1 (la diferencia horaria oficial de %2)</translation>
    </message>
    <message>
        <source>the rules of %1, as the lists show them</source>
        <translation>las reglas de %1, como las muestran las listas</translation>
    </message>
    <message>
        <source>no daylight saving in %1: both rules leave the clock as it is</source>
        <translation>sin horario de verano en %1: las dos reglas dejan el reloj como está</translation>
    </message>
</context>
<context>
    <name>Plot</name>
    <message>
        <source>−18° (astronomical)</source>
        <translation>−18° (astronómico)</translation>
    </message>
    <message>
        <source>−15°</source>
        <translation>−15°</translation>
    </message>
    <message>
        <source>−12° (nautical)</source>
        <translation>−12° (náutico)</translation>
    </message>
    <message>
        <source>−6° (civil)</source>
        <translation>−6° (crepúsculo civil)</translation>
    </message>
    <message>
        <source>sunrise, sunset</source>
        <translation>salida y puesta del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>mediodía solar</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>ene.</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>feb.</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>abr.</translation>
    </message>
    <message>
        <source>May</source>
        <translation>may.</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>jun.</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>jul.</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>ago.</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>sept.</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>oct.</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>nov.</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>dic.</translation>
    </message>
    <message>
        <source>fit tolerance ±%1 min</source>
        <translation>tolerancia del ajuste ±%1 min</translation>
    </message>
    <message>
        <source>(reference method)</source>
        <translation>(método de referencia)</translation>
    </message>
    <message>
        <source>precise fit: within</source>
        <translation>ajuste preciso: dentro de</translation>
    </message>
    <message>
        <source>±%1 min sunrise, sunset,</source>
        <translation>±%1 min salida y puesta del sol,</translation>
    </message>
    <message>
        <source>±%1 min twilight</source>
        <translation>±%1 min crepúsculo</translation>
    </message>
    <message>
        <source>the device&apos;s clock shows %1</source>
        <translation>el reloj del dispositivo muestra %1</translation>
    </message>
    <message>
        <source>the device reads %1</source>
        <translation>el dispositivo lee %1</translation>
    </message>
    <message>
        <source>the device&apos;s clock shows %1 and %2</source>
        <translation>el reloj del dispositivo muestra %1 y %2</translation>
    </message>
    <message>
        <source>the device reads %1 and %2</source>
        <translation>el dispositivo lee %1 y %2</translation>
    </message>
    <message>
        <source>%1 not reached %2 – %3: %4</source>
        <translation>%1 no se alcanza %2 – %3: %4</translation>
    </message>
    <message>
        <source>sunrise, sunset, midpoint</source>
        <translation>salida y puesta del sol, mediodía solar</translation>
    </message>
    <message>
        <source>no sun block in the file</source>
        <translation>el archivo no tiene bloque del sol</translation>
    </message>
    <message>
        <source>no Moon times in the file</source>
        <translation>el archivo no tiene horas de la Luna</translation>
    </message>
    <message>
        <source>clock time, summer hour added</source>
        <translation>hora del reloj, con la hora de verano sumada</translation>
    </message>
    <message>
        <source>local standard time (UT %1 h)</source>
        <translation>hora oficial de invierno local (TU %1 h)</translation>
    </message>
    <message>
        <source>device − exact, min</source>
        <translation>dispositivo − exacta, min</translation>
    </message>
    <message>
        <source>Moon</source>
        <translation>Luna</translation>
    </message>
    <message>
        <source>Sun, by altitude</source>
        <translation>Sol, por altura</translation>
    </message>
    <message>
        <source>exact, each day</source>
        <translation>exacta, cada día</translation>
    </message>
    <message>
        <source>device: sun pieces</source>
        <translation>dispositivo: tramos del sol</translation>
    </message>
    <message>
        <source>device: no sun block</source>
        <translation>dispositivo: sin bloque del sol</translation>
    </message>
    <message>
        <source>a piece starts</source>
        <translation>empieza un tramo</translation>
    </message>
    <message>
        <source>no band: the pieces are not</source>
        <translation>sin banda: los tramos no son</translation>
    </message>
    <message>
        <source>a run&apos;s for this place</source>
        <translation>los de una generación para este lugar</translation>
    </message>
    <message>
        <source>morning</source>
        <translation>mañana</translation>
    </message>
    <message>
        <source>evening</source>
        <translation>tarde</translation>
    </message>
    <message>
        <source>moonrise</source>
        <translation>salida de la luna</translation>
    </message>
    <message>
        <source>moonset</source>
        <translation>puesta de la luna</translation>
    </message>
    <message>
        <source>summer time</source>
        <translation>horario de verano</translation>
    </message>
    <message>
        <source>What the device reads from %1: %2, zone %3 h</source>
        <translation>Lo que lee el dispositivo de %1: %2, zona %3 h</translation>
    </message>
    <message>
        <source>%1 to %2, %3 day; exact times by the precise method</source>
        <translation>del %1 al %2, %3 día; horas exactas por el método preciso</translation>
    </message>
    <message>
        <source>%1 to %2, %3 day; exact times by the reference method</source>
        <translation>del %1 al %2, %3 día; horas exactas por el método de referencia</translation>
    </message>
    <message>
        <source>%1 to %2, %3 days; exact times by the precise method</source>
        <translation>del %1 al %2, %3 días; horas exactas por el método preciso</translation>
    </message>
    <message>
        <source>%1 to %2, %3 days; exact times by the reference method</source>
        <translation>del %1 al %2, %3 días; horas exactas por el método de referencia</translation>
    </message>
</context>
<context>
    <name>Run</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>sun pieces: %1 (best fit to %2), read within %3 min of the daily times</source>
        <translation>tramos del sol: %1 (mejor ajuste: %2); se leen con un margen de %3 min respecto de las horas diarias</translation>
    </message>
    <message>
        <source>sun pieces: %1 (best fit to %2), read within %3 min of the daily sunrise and sunset, %4 min of the twilight times</source>
        <translation>tramos del sol: %1 (mejor ajuste: %2); se leen con un margen de %3 min respecto de la salida y la puesta diarias del sol, y de %4 min respecto de las horas del crepúsculo</translation>
    </message>
    <message>
        <source>sun pieces: %1 (tolerance %2 min), within %3 min of the daily times</source>
        <translation>tramos del sol: %1 (tolerancia de %2 min), con un margen de %3 min respecto de las horas diarias</translation>
    </message>
    <message>
        <source>sun pieces: %1 (tolerance %2 min), within %3 min of the daily sunrise and sunset, %4 min of the twilight times</source>
        <translation>tramos del sol: %1 (tolerancia de %2 min), con un margen de %3 min respecto de la salida y la puesta diarias del sol, y de %4 min respecto de las horas del crepúsculo</translation>
    </message>
    <message>
        <source>sunrise and sunset</source>
        <translation>las horas de salida y puesta del sol</translation>
    </message>
    <message>
        <source>twilight times</source>
        <translation>las horas del crepúsculo</translation>
    </message>
    <message>
        <source>sun times</source>
        <translation>las horas del sol</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude in %3 even with the closest pieces found</source>
        <translation>%1 del dispositivo se desviarán hasta %2 min en esta latitud (%3), incluso con los tramos más ajustados que se han encontrado</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude; the sun pieces needed a tolerance of %3 min</source>
        <translation>%1 del dispositivo se desviarán hasta %2 min en esta latitud; los tramos del sol han necesitado una tolerancia de %3 min</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude and its %3 by up to %4 min in %5 even with the closest pieces found</source>
        <translation>%1 del dispositivo se desviarán hasta %2 min en esta latitud, y %3, hasta %4 min (%5), incluso con los tramos más ajustados que se han encontrado</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude and its %3 by up to %4 min; the sun pieces needed a tolerance of %5 min</source>
        <translation>%1 del dispositivo se desviarán hasta %2 min en esta latitud, y %3, hasta %4 min; los tramos del sol han necesitado una tolerancia de %5 min</translation>
    </message>
    <message>
        <source>daylight-saving changes and sign entries</source>
        <translation>cambios de horario de verano y entradas de los signos</translation>
    </message>
    <message>
        <source>daylight-saving changes</source>
        <translation>cambios de horario de verano</translation>
    </message>
    <message>
        <source>sign entries</source>
        <translation>entradas de los signos</translation>
    </message>
    <message>
        <source>the dates reach back to %1, but the file holds %2 for %3 only: the device has none for %4</source>
        <translation>las fechas se remontan a %1, pero el archivo solo contiene %2 para %3: el dispositivo no los tiene para %4</translation>
    </message>
    <message>
        <source>the dates reach %1, but the file holds %2 for %3 only: the device has none for %4</source>
        <translation>las fechas llegan hasta %1, pero el archivo solo contiene %2 para %3: el dispositivo no los tiene para %4</translation>
    </message>
    <message>
        <source>the final date comes before the starting date, so the Moon block holds no days</source>
        <translation>la fecha final es anterior a la fecha inicial, así que el bloque de la Luna no contiene ningún día</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is a system folder for programs, so %2 goes to the documents folder %3</source>
        <translation>la carpeta del programa %1 es una carpeta del sistema para programas, así que %2 se guarda en la carpeta de documentos %3</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is where Tavren is installed, so %2 goes to the documents folder %3</source>
        <translation>la carpeta del programa %1 es donde está instalado Tavren, así que %2 se guarda en la carpeta de documentos %3</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is not writable, so %2 goes to the documents folder %3</source>
        <translation>en la carpeta del programa %1 no se puede escribir, así que %2 se guarda en la carpeta de documentos %3</translation>
    </message>
    <message>
        <source>%1 reads them within %2 min</source>
        <translation>%1 las lee con un margen de %2 min</translation>
    </message>
    <message>
        <source>%1 reads them within %2 min (sunrise and sunset) and %3 min (twilight)</source>
        <translation>%1 las lee con un margen de %2 min (salida y puesta del sol) y de %3 min (crepúsculo)</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>tavren::GeneratorWindow</name>
    <message>
        <source>First</source>
        <translation>Primer</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Segundo</translation>
    </message>
    <message>
        <source>Third</source>
        <translation>Tercer</translation>
    </message>
    <message>
        <source>Fourth</source>
        <translation>Cuarto</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Último</translation>
    </message>
    <message>
        <source>Moonday</source>
        <translation>lunes</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>martes</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>miércoles</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>jueves</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>viernes</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>sábado</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>domingo</translation>
    </message>
    <message>
        <source>January</source>
        <translation>enero</translation>
    </message>
    <message>
        <source>February</source>
        <translation>febrero</translation>
    </message>
    <message>
        <source>March</source>
        <translation>marzo</translation>
    </message>
    <message>
        <source>April</source>
        <translation>abril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>may.</translation>
    </message>
    <message>
        <source>June</source>
        <translation>junio</translation>
    </message>
    <message>
        <source>July</source>
        <translation>julio</translation>
    </message>
    <message>
        <source>August</source>
        <translation>agosto</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septiembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octubre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>noviembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>diciembre</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>W</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Preciso</translation>
    </message>
    <message>
        <source>%1

%2 was not written.</source>
        <translation>%1

No se ha escrito %2.</translation>
    </message>
    <message>
        <source>Detailed info</source>
        <translation>Información detallada</translation>
    </message>
    <message>
        <source>Starting Date</source>
        <translation>Fecha inicial</translation>
    </message>
    <message>
        <source>Final Date</source>
        <translation>Fecha final</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Localización</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitud</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Zona horaria</translation>
    </message>
    <message>
        <source>Info to generate</source>
        <translation>Información a generar</translation>
    </message>
    <message>
        <source>Sun Data</source>
        <translation>Datos del Sol</translation>
    </message>
    <message>
        <source>Daylight Summer Time</source>
        <translation>Horario de verano</translation>
    </message>
    <message>
        <source>Seasons &amp;&amp; Astrological Signs</source>
        <translation>Estaciones y signos astrológicos</translation>
    </message>
    <message>
        <source>Moon Rise &amp;&amp; Set Times</source>
        <translation>Salida y puesta de la Luna</translation>
    </message>
    <message>
        <source>DST Rules</source>
        <translation>Reglas del horario de verano</translation>
    </message>
    <message>
        <source>of</source>
        <translation>de</translation>
    </message>
    <message>
        <source>at</source>
        <translation>a las</translation>
    </message>
    <message>
        <source>is</source>
        <translation>→</translation>
    </message>
    <message>
        <source>Generate INI file</source>
        <translation>Generar el archivo INI</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Método</translation>
    </message>
    <message>
        <source>Reference: the times of every earlier file. Precise: the Sun and the Moon from the IAU&apos;s standard routines, in the same format.</source>
        <translation>Referencia: los horarios de todos los archivos anteriores. Preciso: el Sol y la Luna según las rutinas estándar de la UAI, en el mismo formato.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>of</source>
        <comment>before a month that begins with a vowel</comment>
        <translation>de</translation>
    </message>
    <message>
        <source>Latitude degrees</source>
        <translation>Grados de latitud</translation>
    </message>
    <message>
        <source>Latitude minutes</source>
        <translation>Minutos de latitud</translation>
    </message>
    <message>
        <source>Longitude degrees</source>
        <translation>Grados de longitud</translation>
    </message>
    <message>
        <source>Longitude minutes</source>
        <translation>Minutos de longitud</translation>
    </message>
    <message>
        <source>%1 goes to %2.</source>
        <translation>%1 se guarda en %2.</translation>
    </message>
    <message>
        <source>Error determinating sign</source>
        <translation>Error al determinar el signo</translation>
    </message>
    <message>
        <source>The run failed: %1</source>
        <translation>La generación ha fallado: %1</translation>
    </message>
    <message>
        <source>The run failed for an unknown reason.</source>
        <translation>La generación ha fallado por un motivo desconocido.</translation>
    </message>
    <message>
        <source>Written at %1: %2.</source>
        <translation>Escrito a las %1: %2.</translation>
    </message>
    <message>
        <source>Written at %1: %2, %3 bytes.</source>
        <translation>Escrito a las %1: %2, %3 bytes.</translation>
    </message>
    <message>
        <source>Warning: %1.</source>
        <translation>Aviso: %1.</translation>
    </message>
    <message>
        <source>Precise in the Method list</source>
        <translation>Preciso en la lista Método</translation>
    </message>
    <message>
        <source>%1: %2 was not written.</source>
        <translation>%1: no se ha escrito %2.</translation>
    </message>
    <message>
        <source>DST Rules, row %1, weekday</source>
        <translation>Reglas del horario de verano, fila %1, día de la semana</translation>
    </message>
    <message>
        <source>DST Rules, row %1, month</source>
        <translation>Reglas del horario de verano, fila %1, mes</translation>
    </message>
    <message>
        <source>DST Rules, row %1, hour of the change</source>
        <translation>Reglas del horario de verano, fila %1, hora del cambio</translation>
    </message>
    <message>
        <source>DST Rules, row %1, new hour</source>
        <translation>Reglas del horario de verano, fila %1, hora nueva</translation>
    </message>
    <message>
        <source>DST Rules, row %1, occurrence</source>
        <translation>Reglas del horario de verano, fila %1, ordinal</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>Town, as Barcelona</source>
        <translation>Localidad, como Barcelona</translation>
    </message>
    <message>
        <source>A town of at least 1000 people: it sets the latitude, the longitude, the zone and the rules. %1</source>
        <translation>Una localidad de al menos 1000 habitantes: fija la latitud, la longitud, la zona horaria y las reglas. %1</translation>
    </message>
    <message>
        <source>Place: &quot;%1&quot; is no town of at least 1000 people.</source>
        <translation>Lugar: «%1» no es ninguna localidad de al menos 1000 habitantes.</translation>
    </message>
    <message>
        <source>Place: &quot;%1&quot; is no town of at least 1000 people; did you mean %2?</source>
        <translation>Lugar: «%1» no es ninguna localidad de al menos 1000 habitantes; ¿quería decir %2?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 towns; took the most populous. Choose another from the list as you type, or add its country, as &quot;%1, %3&quot;.</source>
        <translation>«%1» designa %2 localidades; se ha tomado la más poblada. Elija otra de la lista mientras escribe, o añada su país, como «%1, %3».</translation>
    </message>
    <message>
        <source>Place: %1</source>
        <translation>Lugar: %1</translation>
    </message>
    <message>
        <source>%1 has no daylight saving: both rules leave the clock as it is.</source>
        <translation>%1 no tiene horario de verano: las dos reglas dejan el reloj como está.</translation>
    </message>
    <message>
        <source>The zone and rules were left as they were: %1</source>
        <translation>La zona horaria y las reglas se han dejado como estaban: %1</translation>
    </message>
    <message>
        <source>%1 (%2 people)</source>
        <translation>%1 (%2 habitantes)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 towns; took the most populous. Choose another from the list as you type.</source>
        <translation>«%1» designa %2 localidades; se ha tomado la más poblada. Elija otra de la lista mientras escribe.</translation>
    </message>
</context>
<context>
    <name>tavren::WindowText</name>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 no es un número</translation>
    </message>
    <message>
        <source>%1 is outside the range %2 to %3</source>
        <translation>%1 está fuera del intervalo de %2 a %3</translation>
    </message>
    <message>
        <source>%1 is not a day of the calendar</source>
        <translation>%1 no es un día del calendario</translation>
    </message>
    <message>
        <source>%1 is not a date; write it like %2</source>
        <translation>%1 no es una fecha; escríbala como %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the items of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole hours</source>
        <translation>%1 no es un número entero; la casilla admite horas enteras</translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole minutes</source>
        <translation>%1 no es un número entero; la casilla admite minutos enteros</translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole degrees</source>
        <translation>%1 no es un número entero; la casilla admite grados enteros</translation>
    </message>
    <message>
        <source>%1 is negative; the N or S box beside it gives the hemisphere</source>
        <translation>%1 es negativo; la casilla N/S de al lado indica el hemisferio</translation>
    </message>
    <message>
        <source>%1 is negative; the E or W box beside it gives the hemisphere</source>
        <translation>%1 es negativo; la casilla E/O de al lado indica el hemisferio</translation>
    </message>
    <message>
        <source>minutes run from 0 to 59, not %1</source>
        <translation>los minutos van de 0 a 59, no %1</translation>
    </message>
    <message>
        <source>a latitude is at most %1 degrees, not %2</source>
        <translation>una latitud es como máximo de %1 grados, no %2</translation>
    </message>
    <message>
        <source>a longitude is at most %1 degrees, not %2</source>
        <translation>una longitud es como máximo de %1 grados, no %2</translation>
    </message>
    <message>
        <source>a latitude is at most %1 degrees, not %2 degrees %3 minutes</source>
        <translation>una latitud es como máximo de %1 grados, no de %2 grados y %3 minutos</translation>
    </message>
    <message>
        <source>a longitude is at most %1 degrees, not %2 degrees %3 minutes</source>
        <translation>una longitud es como máximo de %1 grados, no de %2 grados y %3 minutos</translation>
    </message>
    <message>
        <source>the hemisphere %1 is not N or S</source>
        <translation>el hemisferio %1 no es N ni S</translation>
    </message>
    <message>
        <source>the hemisphere %1 is not E or W</source>
        <translation>el hemisferio %1 no es E ni O</translation>
    </message>
    <message>
        <source>%1 is not a latitude</source>
        <translation>%1 no es una latitud</translation>
    </message>
    <message>
        <source>%1 is not a longitude</source>
        <translation>%1 no es una longitud</translation>
    </message>
    <message>
        <source>%1 hours is not a zone of the world (%2 to +%3 hours)</source>
        <translation>%1 horas no es una zona horaria del mundo (de %2 a +%3 horas)</translation>
    </message>
    <message>
        <source>%1 is outside the dates the file can hold (%2 to %3)</source>
        <translation>%1 está fuera de las fechas que puede contener el archivo (de %2 a %3)</translation>
    </message>
    <message>
        <source>the range %1 to %2 spans %3 days; the Moon block holds at most %4</source>
        <translation>el intervalo de %1 a %2 abarca %3 días; el bloque de la Luna contiene como máximo %4</translation>
    </message>
    <message>
        <source>%1 is not a rule</source>
        <translation>%1 no es una regla</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>de %1 a %2</translation>
    </message>
    <message>
        <source>%1 is not an item of the list (%2)</source>
        <translation>%1 no es un elemento de la lista (%2)</translation>
    </message>
    <message>
        <source>%1 is not a method</source>
        <translation>%1 no es un método</translation>
    </message>
</context>
</TS>
