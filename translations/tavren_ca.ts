<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca_ES">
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
        <translation>sortida del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>migdia solar</translation>
    </message>
    <message>
        <source>sunset</source>
        <translation>posta del sol</translation>
    </message>
    <message>
        <source>dusk -6°</source>
        <translation>capvespre −6°</translation>
    </message>
    <message>
        <source>dusk -12°</source>
        <translation>capvespre −12°</translation>
    </message>
    <message>
        <source>dusk -15°</source>
        <translation>capvespre −15°</translation>
    </message>
    <message>
        <source>dusk -18°</source>
        <translation>capvespre −18°</translation>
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
        <translation>després de l&apos;últim tram</translation>
    </message>
    <message>
        <source>did not settle</source>
        <translation>no ha convergit</translation>
    </message>
    <message>
        <source>no event</source>
        <translation>no hi ha esdeveniment</translation>
    </message>
    <message>
        <source>moonrise</source>
        <translation>sortida de la lluna</translation>
    </message>
    <message>
        <source>moonset</source>
        <translation>posta de la lluna</translation>
    </message>
    <message>
        <source>next day: no moonrise on the date</source>
        <translation>dia següent: no hi ha sortida de la lluna en aquesta data</translation>
    </message>
    <message>
        <source>day before: no moonset on the date</source>
        <translation>dia anterior: no hi ha posta de la lluna en aquesta data</translation>
    </message>
    <message>
        <source>the file has no such block</source>
        <translation>el fitxer no té aquest bloc</translation>
    </message>
    <message>
        <source>the file holds nothing for that date</source>
        <translation>el fitxer no conté res per a aquesta data</translation>
    </message>
    <message>
        <source>a value the block cannot be read with</source>
        <translation>un valor amb què no es pot llegir el bloc</translation>
    </message>
    <message>
        <source>sun: %1</source>
        <translation>sol: %1</translation>
    </message>
    <message>
        <source>Moon: %1</source>
        <translation>Lluna: %1</translation>
    </message>
    <message>
        <source>clock: standard time (daylight saving: %1)</source>
        <translation>rellotge: hora d&apos;hivern (horari d&apos;estiu: %1)</translation>
    </message>
    <message>
        <source>clock at 12:00: summer time, standard time %1</source>
        <translation>rellotge a les 12:00: horari d&apos;estiu, hora d&apos;hivern %1</translation>
    </message>
    <message>
        <source>clock at 12:00: standard time</source>
        <translation>rellotge a les 12:00: hora oficial d&apos;hivern</translation>
    </message>
    <message>
        <source>sign: %1</source>
        <translation>signe: %1</translation>
    </message>
    <message>
        <source>sign at 12:00: %1, next %2 at %3 standard time</source>
        <translation>signe a les 12:00: %1; el següent, %2, el %3 (hora d&apos;hivern)</translation>
    </message>
    <message>
        <source>device</source>
        <translation>aparell</translation>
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
        <translation>Llengua</translation>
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
        <translation>El fitxer de dades ZAstro1.txt del vostre lloc, fet en aquesta pàgina: no s&apos;envia res enlloc.</translation>
    </message>
    <message>
        <source>Detailed info</source>
        <translation>Informació detallada</translation>
    </message>
    <message>
        <source>Starting date</source>
        <translation>Data inicial</translation>
    </message>
    <message>
        <source>Final date</source>
        <translation>Data final</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Localització</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Lloc</translation>
    </message>
    <message>
        <source>A town of at least 1000 people sets the place, the zone and the rules (towns from</source>
        <translation>Una població d&apos;almenys 1000 habitants en fixa el lloc, la zona horària i les regles (poblacions de</translation>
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
        <translation>Graus i minuts (41 23) o graus decimals (41.3833)</translation>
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
        <translation>Graus i minuts (2 11) o graus decimals (2.1833)</translation>
    </message>
    <message>
        <source>Use my location</source>
        <translation>Fes servir la meva ubicació</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Zona horària</translation>
    </message>
    <message>
        <source>Whole hours east of UT</source>
        <translation>Hores senceres a l&apos;est del temps universal</translation>
    </message>
    <message>
        <source>Zone and rules of this browser</source>
        <translation>Zona horària i regles d&apos;aquest navegador</translation>
    </message>
    <message>
        <source>DST Rules</source>
        <translation>Regles de l&apos;horari d&apos;estiu</translation>
    </message>
    <message>
        <source>Info to generate</source>
        <translation>Informació a generar</translation>
    </message>
    <message>
        <source>Moon Rise &amp; Set Times</source>
        <translation>Sortida i posta de la Lluna</translation>
    </message>
    <message>
        <source>Generate INI file</source>
        <translation>Genera el fitxer INI</translation>
    </message>
    <message>
        <source>Download ZAstro1.txt again</source>
        <translation>Torna a baixar ZAstro1.txt</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>El fitxer</translation>
    </message>
    <message>
        <source>What the device shows</source>
        <translation>El que mostra l&apos;aparell</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>The year</source>
        <translation>L&apos;any</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>S&apos;està carregant…</translation>
    </message>
    <message>
        <source>Tavren is free software under the</source>
        <translation>El Tavren és programari lliure amb la</translation>
    </message>
    <message>
        <source>MIT licence</source>
        <translation>llicència MIT</translation>
    </message>
    <message>
        <source>; the towns come from GeoNames under CC BY 4.0.</source>
        <translation>; les poblacions provenen de GeoNames amb la llicència CC BY 4.0.</translation>
    </message>
    <message>
        <source>Barcelona</source>
        <translation>Barcelona</translation>
    </message>
    <message>
        <source>Towns</source>
        <translation>Poblacions</translation>
    </message>
    <message>
        <source>Latitude hemisphere</source>
        <translation>Hemisferi de la latitud</translation>
    </message>
    <message>
        <source>Longitude hemisphere</source>
        <translation>Hemisferi de la longitud</translation>
    </message>
    <message>
        <source>First rule</source>
        <translation>Primera regla</translation>
    </message>
    <message>
        <source>Second rule</source>
        <translation>Segona regla</translation>
    </message>
    <message>
        <source>occurrence</source>
        <translation>ordinal</translation>
    </message>
    <message>
        <source>weekday</source>
        <translation>dia de la setmana</translation>
    </message>
    <message>
        <source>month</source>
        <translation>mes</translation>
    </message>
    <message>
        <source>hour of the change</source>
        <translation>hora del canvi</translation>
    </message>
    <message>
        <source>hour after the change</source>
        <translation>hora després del canvi</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Mètode</translation>
    </message>
    <message>
        <source>%1 has both a sign and a letter; give the one or the other</source>
        <translation>%1 té alhora un signe i una lletra; doneu l&apos;un o l&apos;altra</translation>
    </message>
    <message>
        <source>%1 is neither degrees and minutes nor decimal degrees (for example %2 or %3)</source>
        <translation>%1 no són ni graus i minuts ni graus decimals (per exemple, %2 o %3)</translation>
    </message>
    <message>
        <source>%1 is not a date like %2</source>
        <translation>%1 no és una data com %2</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Place: the towns cannot be loaded (%1)</source>
        <translation>Lloc: no es poden carregar les poblacions (%1)</translation>
    </message>
    <message>
        <source>%1 (%2 people)</source>
        <translation>%1 (%2 habitants)</translation>
    </message>
    <message>
        <source>This browser does not tell its position.</source>
        <translation>Aquest navegador no indica la seva posició.</translation>
    </message>
    <message>
        <source>No position: %1</source>
        <translation>No hi ha posició: %1</translation>
    </message>
    <message>
        <source>Generating…</source>
        <translation>S&apos;està generant…</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>avís: %1</translation>
    </message>
    <message>
        <source>ZAstro1.txt made in %1 ms.</source>
        <translation>ZAstro1.txt fet en %1 ms.</translation>
    </message>
    <message>
        <source>Sun times from %1 to %2</source>
        <translation>Hores del sol del %1 al %2</translation>
    </message>
    <message>
        <source>device − exact, minutes</source>
        <translation>aparell − exacta, minuts</translation>
    </message>
    <message>
        <source>−18° (astronomical)</source>
        <translation>−18° (astronòmic)</translation>
    </message>
    <message>
        <source>−15°</source>
        <translation>−15°</translation>
    </message>
    <message>
        <source>−12° (nautical)</source>
        <translation>−12° (nàutic)</translation>
    </message>
    <message>
        <source>−6° (civil)</source>
        <translation>−6° (crepuscle civil)</translation>
    </message>
    <message>
        <source>sunrise, sunset</source>
        <translation>sortida i posta del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>migdia solar</translation>
    </message>
    <message>
        <source>exact, each day</source>
        <translation>exacta, cada dia</translation>
    </message>
    <message>
        <source>summer time</source>
        <translation>horari d&apos;estiu</translation>
    </message>
    <message>
        <source>evening</source>
        <translation>vespre</translation>
    </message>
    <message>
        <source>beyond the scale</source>
        <translation>fora de l&apos;escala</translation>
    </message>
    <message>
        <source>what the fit promises</source>
        <translation>el que promet l&apos;ajust</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referència</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Precís</translation>
    </message>
    <message>
        <source>Reference: the times every earlier file held, byte for byte; away from the tropics the device reads them minutes off the sky.</source>
        <translation>Referència: les hores que tenia cada fitxer anterior, byte a byte; fora dels tròpics l&apos;aparell les llegeix a uns minuts del cel.</translation>
    </message>
    <message>
        <source>Precise: the Sun and the Moon from the IAU&apos;s standard routines, which the device reads within a few minutes of the sky.</source>
        <translation>Precís: el Sol i la Lluna de les rutines estàndard de la UAI, que l&apos;aparell llegeix a pocs minuts del cel.</translation>
    </message>
    <message>
        <source>Exact times by</source>
        <translation>Hores exactes pel mètode</translation>
    </message>
    <message>
        <source>The device&apos;s sun times (lines) over the exact daily times (grey) by the method chosen above, in local standard time, summer time shaded; below, the device less the exact times in minutes.</source>
        <translation>Les hores del sol de l&apos;aparell (línies) sobre les hores exactes de cada dia (gris) pel mètode triat a dalt, en hora oficial d&apos;hivern local, amb l&apos;horari d&apos;estiu ombrejat; a sota, la diferència entre l&apos;aparell i les hores exactes, en minuts.</translation>
    </message>
    <message>
        <source>The precise method computes with ERFA, under its</source>
        <translation>El mètode precís calcula amb ERFA, sota la seva</translation>
    </message>
    <message>
        <source>BSD 3-clause licence</source>
        <translation>llicència BSD de 3 clàusules</translation>
    </message>
    <message>
        <source>the worker did not start</source>
        <translation>el procés de treball no s&apos;ha iniciat</translation>
    </message>
    <message>
        <source>The run failed: %1</source>
        <translation>La generació ha fallat: %1</translation>
    </message>
    <message>
        <source>zone %1 (the standard offset of %2)</source>
        <translation>zona %1 (la diferència horària oficial del %2)</translation>
    </message>
    <message>
        <source>the rules of %1, as the lists show them</source>
        <translation>les regles del %1, com les mostren les llistes</translation>
    </message>
    <message>
        <source>no daylight saving in %1: both rules leave the clock as it is</source>
        <translation>sense horari d&apos;estiu el %1: les dues regles deixen el rellotge com està</translation>
    </message>
</context>
<context>
    <name>Plot</name>
    <message>
        <source>−18° (astronomical)</source>
        <translation>−18° (astronòmic)</translation>
    </message>
    <message>
        <source>−15°</source>
        <translation>−15°</translation>
    </message>
    <message>
        <source>−12° (nautical)</source>
        <translation>−12° (nàutic)</translation>
    </message>
    <message>
        <source>−6° (civil)</source>
        <translation>−6° (crepuscle civil)</translation>
    </message>
    <message>
        <source>sunrise, sunset</source>
        <translation>sortida i posta del sol</translation>
    </message>
    <message>
        <source>midpoint</source>
        <translation>migdia solar</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>gen.</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>febr.</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>març</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>abr.</translation>
    </message>
    <message>
        <source>May</source>
        <translation>maig</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>juny</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>jul.</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>ag.</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>set.</translation>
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
        <translation>des.</translation>
    </message>
    <message>
        <source>fit tolerance ±%1 min</source>
        <translation>tolerància de l&apos;ajust ±%1 min</translation>
    </message>
    <message>
        <source>(reference method)</source>
        <translation>(mètode de referència)</translation>
    </message>
    <message>
        <source>precise fit: within</source>
        <translation>ajust precís: dins de</translation>
    </message>
    <message>
        <source>±%1 min sunrise, sunset,</source>
        <translation>±%1 min sortida i posta del sol,</translation>
    </message>
    <message>
        <source>±%1 min twilight</source>
        <translation>±%1 min crepuscle</translation>
    </message>
    <message>
        <source>the device&apos;s clock shows %1</source>
        <translation>el rellotge de l&apos;aparell mostra %1</translation>
    </message>
    <message>
        <source>the device reads %1</source>
        <translation>l&apos;aparell llegeix %1</translation>
    </message>
    <message>
        <source>the device&apos;s clock shows %1 and %2</source>
        <translation>el rellotge de l&apos;aparell mostra %1 i %2</translation>
    </message>
    <message>
        <source>the device reads %1 and %2</source>
        <translation>l&apos;aparell llegeix %1 i %2</translation>
    </message>
    <message>
        <source>%1 not reached %2 – %3: %4</source>
        <translation>%1 no s&apos;assoleix %2 – %3: %4</translation>
    </message>
    <message>
        <source>sunrise, sunset, midpoint</source>
        <translation>sortida i posta del sol, migdia solar</translation>
    </message>
    <message>
        <source>no sun block in the file</source>
        <translation>el fitxer no té bloc del sol</translation>
    </message>
    <message>
        <source>no Moon times in the file</source>
        <translation>el fitxer no té hores de la Lluna</translation>
    </message>
    <message>
        <source>clock time, summer hour added</source>
        <translation>hora del rellotge, amb l&apos;hora d&apos;estiu sumada</translation>
    </message>
    <message>
        <source>local standard time (UT %1 h)</source>
        <translation>hora oficial d&apos;hivern local (TU %1 h)</translation>
    </message>
    <message>
        <source>device − exact, min</source>
        <translation>aparell − exacta, min</translation>
    </message>
    <message>
        <source>Moon</source>
        <translation>Lluna</translation>
    </message>
    <message>
        <source>Sun, by altitude</source>
        <translation>Sol, per altura</translation>
    </message>
    <message>
        <source>exact, each day</source>
        <translation>exacta, cada dia</translation>
    </message>
    <message>
        <source>device: sun pieces</source>
        <translation>aparell: trams del sol</translation>
    </message>
    <message>
        <source>device: no sun block</source>
        <translation>aparell: sense bloc del sol</translation>
    </message>
    <message>
        <source>a piece starts</source>
        <translation>comença un tram</translation>
    </message>
    <message>
        <source>no band: the pieces are not</source>
        <translation>sense banda: els trams no són</translation>
    </message>
    <message>
        <source>a run&apos;s for this place</source>
        <translation>els d&apos;una generació per a aquest lloc</translation>
    </message>
    <message>
        <source>morning</source>
        <translation>matí</translation>
    </message>
    <message>
        <source>evening</source>
        <translation>vespre</translation>
    </message>
    <message>
        <source>moonrise</source>
        <translation>sortida de la lluna</translation>
    </message>
    <message>
        <source>moonset</source>
        <translation>posta de la lluna</translation>
    </message>
    <message>
        <source>summer time</source>
        <translation>horari d&apos;estiu</translation>
    </message>
    <message>
        <source>What the device reads from %1: %2, zone %3 h</source>
        <translation>El que llegeix l&apos;aparell de %1: %2, zona %3 h</translation>
    </message>
    <message>
        <source>%1 to %2, %3 day; exact times by the precise method</source>
        <translation>del %1 al %2, %3 dia; hores exactes pel mètode precís</translation>
    </message>
    <message>
        <source>%1 to %2, %3 day; exact times by the reference method</source>
        <translation>del %1 al %2, %3 dia; hores exactes pel mètode de referència</translation>
    </message>
    <message>
        <source>%1 to %2, %3 days; exact times by the precise method</source>
        <translation>del %1 al %2, %3 dies; hores exactes pel mètode precís</translation>
    </message>
    <message>
        <source>%1 to %2, %3 days; exact times by the reference method</source>
        <translation>del %1 al %2, %3 dies; hores exactes pel mètode de referència</translation>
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
        <translation>trams del sol: %1 (millor ajust: %2); es llegeixen amb un marge de %3 min respecte de les hores diàries</translation>
    </message>
    <message>
        <source>sun pieces: %1 (best fit to %2), read within %3 min of the daily sunrise and sunset, %4 min of the twilight times</source>
        <translation>trams del sol: %1 (millor ajust: %2); es llegeixen amb un marge de %3 min respecte de la sortida i la posta diàries del sol, i de %4 min respecte de les hores del crepuscle</translation>
    </message>
    <message>
        <source>sun pieces: %1 (tolerance %2 min), within %3 min of the daily times</source>
        <translation>trams del sol: %1 (tolerància de %2 min), amb un marge de %3 min respecte de les hores diàries</translation>
    </message>
    <message>
        <source>sun pieces: %1 (tolerance %2 min), within %3 min of the daily sunrise and sunset, %4 min of the twilight times</source>
        <translation>trams del sol: %1 (tolerància de %2 min), amb un marge de %3 min respecte de la sortida i la posta diàries del sol, i de %4 min respecte de les hores del crepuscle</translation>
    </message>
    <message>
        <source>sunrise and sunset</source>
        <translation>les hores de sortida i posta del sol</translation>
    </message>
    <message>
        <source>twilight times</source>
        <translation>les hores del crepuscle</translation>
    </message>
    <message>
        <source>sun times</source>
        <translation>les hores del sol</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude in %3 even with the closest pieces found</source>
        <translation>%1 de l&apos;aparell es desviaran fins a %2 min en aquesta latitud (%3), fins i tot amb els trams més ajustats que s&apos;han trobat</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude; the sun pieces needed a tolerance of %3 min</source>
        <translation>%1 de l&apos;aparell es desviaran fins a %2 min en aquesta latitud; els trams del sol han necessitat una tolerància de %3 min</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude and its %3 by up to %4 min in %5 even with the closest pieces found</source>
        <translation>%1 de l&apos;aparell es desviaran fins a %2 min en aquesta latitud, i %3, fins a %4 min (%5), fins i tot amb els trams més ajustats que s&apos;han trobat</translation>
    </message>
    <message>
        <source>the device&apos;s %1 will be off by up to %2 min at this latitude and its %3 by up to %4 min; the sun pieces needed a tolerance of %5 min</source>
        <translation>%1 de l&apos;aparell es desviaran fins a %2 min en aquesta latitud, i %3, fins a %4 min; els trams del sol han necessitat una tolerància de %5 min</translation>
    </message>
    <message>
        <source>daylight-saving changes and sign entries</source>
        <translation>canvis d&apos;horari d&apos;estiu i entrades dels signes</translation>
    </message>
    <message>
        <source>daylight-saving changes</source>
        <translation>canvis d&apos;horari d&apos;estiu</translation>
    </message>
    <message>
        <source>sign entries</source>
        <translation>entrades dels signes</translation>
    </message>
    <message>
        <source>the dates reach back to %1, but the file holds %2 for %3 only: the device has none for %4</source>
        <translation>les dates es remunten al %1, però el fitxer només conté %2 per a %3: l&apos;aparell no en té per a %4</translation>
    </message>
    <message>
        <source>the dates reach %1, but the file holds %2 for %3 only: the device has none for %4</source>
        <translation>les dates arriben fins al %1, però el fitxer només conté %2 per a %3: l&apos;aparell no en té per a %4</translation>
    </message>
    <message>
        <source>the final date comes before the starting date, so the Moon block holds no days</source>
        <translation>la data final és anterior a la data inicial, així que el bloc de la Lluna no conté cap dia</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is a system folder for programs, so %2 goes to the documents folder %3</source>
        <translation>la carpeta del programa %1 és una carpeta del sistema per a programes, així que %2 es desa a la carpeta de documents %3</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is where Tavren is installed, so %2 goes to the documents folder %3</source>
        <translation>la carpeta del programa %1 és on hi ha instal·lat el Tavren, així que %2 es desa a la carpeta de documents %3</translation>
    </message>
    <message>
        <source>the program&apos;s folder %1 is not writable, so %2 goes to the documents folder %3</source>
        <translation>a la carpeta del programa %1 no s&apos;hi pot escriure, així que %2 es desa a la carpeta de documents %3</translation>
    </message>
    <message>
        <source>%1 reads them within %2 min</source>
        <translation>%1 les llegeix amb un marge de %2 min</translation>
    </message>
    <message>
        <source>%1 reads them within %2 min (sunrise and sunset) and %3 min (twilight)</source>
        <translation>%1 les llegeix amb un marge de %2 min (sortida i posta del sol) i de %3 min (crepuscle)</translation>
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
        <translation>Segon</translation>
    </message>
    <message>
        <source>Third</source>
        <translation>Tercer</translation>
    </message>
    <message>
        <source>Fourth</source>
        <translation>Quart</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Darrer</translation>
    </message>
    <message>
        <source>Moonday</source>
        <translation>dilluns</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>dimarts</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>dimecres</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>dijous</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>divendres</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>dissabte</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>diumenge</translation>
    </message>
    <message>
        <source>January</source>
        <translation>gener</translation>
    </message>
    <message>
        <source>February</source>
        <translation>febrer</translation>
    </message>
    <message>
        <source>March</source>
        <translation>març</translation>
    </message>
    <message>
        <source>April</source>
        <translation>abril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>maig</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juny</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juliol</translation>
    </message>
    <message>
        <source>August</source>
        <translation>agost</translation>
    </message>
    <message>
        <source>September</source>
        <translation>setembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octubre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>novembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>desembre</translation>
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
        <translation>Referència</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Precís</translation>
    </message>
    <message>
        <source>%1

%2 was not written.</source>
        <translation>%1

No s&apos;ha escrit %2.</translation>
    </message>
    <message>
        <source>Detailed info</source>
        <translation>Informació detallada</translation>
    </message>
    <message>
        <source>Starting Date</source>
        <translation>Data inicial</translation>
    </message>
    <message>
        <source>Final Date</source>
        <translation>Data final</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Localització</translation>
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
        <translation>Zona horària</translation>
    </message>
    <message>
        <source>Info to generate</source>
        <translation>Informació a generar</translation>
    </message>
    <message>
        <source>Sun Data</source>
        <translation>Dades del Sol</translation>
    </message>
    <message>
        <source>Daylight Summer Time</source>
        <translation>Horari d&apos;estiu</translation>
    </message>
    <message>
        <source>Seasons &amp;&amp; Astrological Signs</source>
        <translation>Estacions i signes astrològics</translation>
    </message>
    <message>
        <source>Moon Rise &amp;&amp; Set Times</source>
        <translation>Sortida i posta de la Lluna</translation>
    </message>
    <message>
        <source>DST Rules</source>
        <translation>Regles de l&apos;horari d&apos;estiu</translation>
    </message>
    <message>
        <source>of</source>
        <translation>de</translation>
    </message>
    <message>
        <source>at</source>
        <translation>a les</translation>
    </message>
    <message>
        <source>is</source>
        <translation>→</translation>
    </message>
    <message>
        <source>Generate INI file</source>
        <translation>Genera el fitxer INI</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Mètode</translation>
    </message>
    <message>
        <source>Reference: the times of every earlier file. Precise: the Sun and the Moon from the IAU&apos;s standard routines, in the same format.</source>
        <translation>Referència: els horaris de tots els fitxers anteriors. Precís: el Sol i la Lluna segons les rutines estàndard de la UAI, en el mateix format.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Llengua</translation>
    </message>
    <message>
        <source>of</source>
        <comment>before a month that begins with a vowel</comment>
        <translation>d&apos;</translation>
    </message>
    <message>
        <source>Latitude degrees</source>
        <translation>Graus de latitud</translation>
    </message>
    <message>
        <source>Latitude minutes</source>
        <translation>Minuts de latitud</translation>
    </message>
    <message>
        <source>Longitude degrees</source>
        <translation>Graus de longitud</translation>
    </message>
    <message>
        <source>Longitude minutes</source>
        <translation>Minuts de longitud</translation>
    </message>
    <message>
        <source>%1 goes to %2.</source>
        <translation>%1 es desa a %2.</translation>
    </message>
    <message>
        <source>Error determinating sign</source>
        <translation>Error en determinar el signe</translation>
    </message>
    <message>
        <source>The run failed: %1</source>
        <translation>La generació ha fallat: %1</translation>
    </message>
    <message>
        <source>The run failed for an unknown reason.</source>
        <translation>La generació ha fallat per un motiu desconegut.</translation>
    </message>
    <message>
        <source>Written at %1: %2.</source>
        <translation>Escrit a les %1: %2.</translation>
    </message>
    <message>
        <source>Written at %1: %2, %3 bytes.</source>
        <translation>Escrit a les %1: %2, %3 bytes.</translation>
    </message>
    <message>
        <source>Warning: %1.</source>
        <translation>Avís: %1.</translation>
    </message>
    <message>
        <source>Precise in the Method list</source>
        <translation>Precís a la llista Mètode</translation>
    </message>
    <message>
        <source>%1: %2 was not written.</source>
        <translation>%1: no s&apos;ha escrit %2.</translation>
    </message>
    <message>
        <source>DST Rules, row %1, weekday</source>
        <translation>Regles de l&apos;horari d&apos;estiu, fila %1, dia de la setmana</translation>
    </message>
    <message>
        <source>DST Rules, row %1, month</source>
        <translation>Regles de l&apos;horari d&apos;estiu, fila %1, mes</translation>
    </message>
    <message>
        <source>DST Rules, row %1, hour of the change</source>
        <translation>Regles de l&apos;horari d&apos;estiu, fila %1, hora del canvi</translation>
    </message>
    <message>
        <source>DST Rules, row %1, new hour</source>
        <translation>Regles de l&apos;horari d&apos;estiu, fila %1, hora nova</translation>
    </message>
    <message>
        <source>DST Rules, row %1, occurrence</source>
        <translation>Regles de l&apos;horari d&apos;estiu, fila %1, ordinal</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Lloc</translation>
    </message>
    <message>
        <source>Town, as Barcelona</source>
        <translation>Població, com ara Barcelona</translation>
    </message>
    <message>
        <source>A town of at least 1000 people: it sets the latitude, the longitude, the zone and the rules. %1</source>
        <translation>Una població d&apos;almenys 1000 habitants: en fixa la latitud, la longitud, la zona horària i les regles. %1</translation>
    </message>
    <message>
        <source>Place: &quot;%1&quot; is no town of at least 1000 people.</source>
        <translation>Lloc: «%1» no és cap població d&apos;almenys 1000 habitants.</translation>
    </message>
    <message>
        <source>Place: &quot;%1&quot; is no town of at least 1000 people; did you mean %2?</source>
        <translation>Lloc: «%1» no és cap població d&apos;almenys 1000 habitants; volíeu dir %2?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 towns; took the most populous. Choose another from the list as you type, or add its country, as &quot;%1, %3&quot;.</source>
        <translation>«%1» designa %2 poblacions; s&apos;ha pres la més poblada. Trieu-ne una altra de la llista mentre escriviu, o afegiu-hi el país, com «%1, %3».</translation>
    </message>
    <message>
        <source>Place: %1</source>
        <translation>Lloc: %1</translation>
    </message>
    <message>
        <source>%1 has no daylight saving: both rules leave the clock as it is.</source>
        <translation>%1 no té horari d&apos;estiu: les dues regles deixen el rellotge com està.</translation>
    </message>
    <message>
        <source>The zone and rules were left as they were: %1</source>
        <translation>La zona horària i les regles s&apos;han deixat com eren: %1</translation>
    </message>
    <message>
        <source>%1 (%2 people)</source>
        <translation>%1 (%2 habitants)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 towns; took the most populous. Choose another from the list as you type.</source>
        <translation>«%1» designa %2 poblacions; s&apos;ha pres la més poblada. Trieu-ne una altra de la llista mentre escriviu.</translation>
    </message>
</context>
<context>
    <name>tavren::WindowText</name>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 no és un nombre</translation>
    </message>
    <message>
        <source>%1 is outside the range %2 to %3</source>
        <translation>%1 és fora de l&apos;interval de %2 a %3</translation>
    </message>
    <message>
        <source>%1 is not a day of the calendar</source>
        <translation>%1 no és un dia del calendari</translation>
    </message>
    <message>
        <source>%1 is not a date; write it like %2</source>
        <translation>%1 no és una data; escriviu-la com %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the items of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole hours</source>
        <translation>%1 no és un nombre enter; la casella admet hores senceres</translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole minutes</source>
        <translation>%1 no és un nombre enter; la casella admet minuts sencers</translation>
    </message>
    <message>
        <source>%1 is not a whole number; the box takes whole degrees</source>
        <translation>%1 no és un nombre enter; la casella admet graus sencers</translation>
    </message>
    <message>
        <source>%1 is negative; the N or S box beside it gives the hemisphere</source>
        <translation>%1 és negatiu; la casella N/S del costat indica l&apos;hemisferi</translation>
    </message>
    <message>
        <source>%1 is negative; the E or W box beside it gives the hemisphere</source>
        <translation>%1 és negatiu; la casella E/O del costat indica l&apos;hemisferi</translation>
    </message>
    <message>
        <source>minutes run from 0 to 59, not %1</source>
        <translation>els minuts van de 0 a 59, no %1</translation>
    </message>
    <message>
        <source>a latitude is at most %1 degrees, not %2</source>
        <translation>una latitud és com a màxim de %1 graus, no %2</translation>
    </message>
    <message>
        <source>a longitude is at most %1 degrees, not %2</source>
        <translation>una longitud és com a màxim de %1 graus, no %2</translation>
    </message>
    <message>
        <source>a latitude is at most %1 degrees, not %2 degrees %3 minutes</source>
        <translation>una latitud és com a màxim de %1 graus, no de %2 graus i %3 minuts</translation>
    </message>
    <message>
        <source>a longitude is at most %1 degrees, not %2 degrees %3 minutes</source>
        <translation>una longitud és com a màxim de %1 graus, no de %2 graus i %3 minuts</translation>
    </message>
    <message>
        <source>the hemisphere %1 is not N or S</source>
        <translation>l&apos;hemisferi %1 no és N ni S</translation>
    </message>
    <message>
        <source>the hemisphere %1 is not E or W</source>
        <translation>l&apos;hemisferi %1 no és E ni O</translation>
    </message>
    <message>
        <source>%1 is not a latitude</source>
        <translation>%1 no és una latitud</translation>
    </message>
    <message>
        <source>%1 is not a longitude</source>
        <translation>%1 no és una longitud</translation>
    </message>
    <message>
        <source>%1 hours is not a zone of the world (%2 to +%3 hours)</source>
        <translation>%1 hores no és una zona horària del món (de %2 a +%3 hores)</translation>
    </message>
    <message>
        <source>%1 is outside the dates the file can hold (%2 to %3)</source>
        <translation>%1 és fora de les dates que pot contenir el fitxer (de %2 a %3)</translation>
    </message>
    <message>
        <source>the range %1 to %2 spans %3 days; the Moon block holds at most %4</source>
        <translation>l&apos;interval de %1 a %2 abasta %3 dies; el bloc de la Lluna en conté com a màxim %4</translation>
    </message>
    <message>
        <source>%1 is not a rule</source>
        <translation>%1 no és una regla</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>de %1 a %2</translation>
    </message>
    <message>
        <source>%1 is not an item of the list (%2)</source>
        <translation>%1 no és un element de la llista (%2)</translation>
    </message>
    <message>
        <source>%1 is not a method</source>
        <translation>%1 no és un mètode</translation>
    </message>
</context>
</TS>
