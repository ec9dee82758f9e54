// The page's events and layout. Every check, refusal, list item and computed
// value comes from the C++ module; this file only moves texts between the
// form and the module, and draws what the module returns.
const $ = (id) => document.getElementById(id);
const opened = performance.now();
const tavren = await TavrenModule();
const lists = tavren.form();
const StoreKey = 'tavren-settings';

// The page's language: the user's choice, kept in the browser, else the
// browser's own. Its texts come from texts.js, which the build makes from the
// same translation files as the window's; English is the source.
const Languages = { ca: 'Català', es: 'Español', en: 'English' };
const LanguageKey = 'tavren-language';
function browserLanguage() {
  for (const tag of navigator.languages ?? [navigator.language]) {
    const code = String(tag).slice(0, 2).toLowerCase();
    if (code in Languages) return code;
  }
  return 'en';
}
let language = localStorage.getItem(LanguageKey);
if (!(language in Languages)) language = browserLanguage();

function translated(context, source, comment) {
  if (language === 'en') return source;
  const key = comment ? `${context}\u0004${source}\u0004${comment}` : `${context}\u0004${source}`;
  return globalThis.TavrenTexts?.[language]?.[key] ?? source;
}
// Each %1 to %9 replaced once, so that an argument's own "%1" stays.
function fillIn(words, args) {
  return words.replace(/%([1-9])/g, (placeholder, n) => (n <= args.length ? String(args[n - 1]) : placeholder));
}
// The page's own texts.
function tr(source, ...args) { return fillIn(translated('Page', source), args); }
// The window's words for the same things (the rule lists, refusals).
function inWindow(source, ...args) { return fillIn(translated('tavren::GeneratorWindow', source), args); }
function refusalWords(source, ...args) { return fillIn(translated('tavren::WindowText', source), args); }
// A text of the libraries, {context, source, args}, or words alike in every language.
function say(text) {
  if (typeof text !== 'object' || text === null) return String(text ?? '');
  return fillIn(translated(text.context, text.source), text.args.map(say));
}
function number(value, digits = 0) {
  return value.toLocaleString(language, { minimumFractionDigits: digits, maximumFractionDigits: digits });
}

// The page's fixed texts in the language: each text and worded attribute of
// the document as it was written (in English) is looked up.
const written = [];
{
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (/[A-Za-z]/.test(n.nodeValue) && !n.parentElement.closest('script')) written.push([n, null, n.nodeValue]);
  }
  for (const e of document.body.querySelectorAll('[aria-label], [title], [placeholder]')) {
    for (const attribute of ['aria-label', 'title', 'placeholder']) {
      const value = e.getAttribute(attribute);
      if (value && /[A-Za-z]/.test(value)) written.push([e, attribute, value]);
    }
  }
}
function translateDocument() {
  document.documentElement.lang = language;
  for (const [node, attribute, english] of written) {
    const words = english.replace(/\s+/g, ' ').trim();
    if (attribute) {
      node.setAttribute(attribute, tr(words));
    } else {
      node.nodeValue = english.replace(english.trim(), tr(words));
    }
  }
}
translateDocument();
const texts = ['from', 'to', 'latitude', 'latitudeHemisphere', 'longitude', 'longitudeHemisphere', 'zone', 'method'];
const fields = ['from', 'to', 'latitude', 'longitude', 'zone', 'rule0', 'rule1', 'method', 'generate'];
const ruleParts = [
  ['occurrences', 'occurrence'], ['weekdays', 'weekday'], ['of'], ['months', 'month'],
  ['at'], ['hours', 'hour of the change'], ['is'], ['hours', 'hour after the change'],
];
// Named here so that the page's table holds them.
const rulePartNames = {
  'occurrence': () => tr('occurrence'), 'weekday': () => tr('weekday'), 'month': () => tr('month'),
  'hour of the change': () => tr('hour of the change'), 'hour after the change': () => tr('hour after the change'),
};

function option(text, value) {
  const o = document.createElement('option');
  o.textContent = text;
  o.value = value;
  return o;
}

for (const r of [0, 1]) {
  const row = $(`rule${r}`);
  for (const [list, what] of ruleParts) {
    if (!what) {
      row.append(document.createElement('span'));
      continue;
    }
    const select = document.createElement('select');
    lists[list].forEach((item, i) => select.append(option(item, i)));
    row.append(select);
  }
}

// The rule rows' words and items, as the window's lists show them: a row
// reads as a sentence, and Catalan joins a month that begins with a vowel with "d'".
function wordRules() {
  for (const r of [0, 1]) {
    const name = r === 0 ? tr('First rule') : tr('Second rule');
    const parts = [...$(`rule${r}`).children];
    parts.forEach((part, i) => {
      const [list, what] = ruleParts[i];
      if (!what) {
        const month = parts[3].selectedOptions[0]?.textContent ?? '';
        part.textContent = list === 'of' && /^[aeiouàèéíòóú]/i.test(month)
          ? translated('tavren::GeneratorWindow', 'of', 'before a month that begins with a vowel')
          : inWindow(list);
        return;
      }
      part.setAttribute('aria-label', `${name}: ${rulePartNames[what]()}`);
      [...part.options].forEach((o, j) => {
        o.textContent = list === 'hours' ? lists.hours[j] : inWindow(lists[list][j]);
      });
    });
  }
}
$('rules').addEventListener('change', wordRules);

// A refusal of the module in the page's language: the command line's English
// message, or, in another language, the window's words for its reason.
const fieldNames = {
  Latitude: () => tr('Latitude'), Longitude: () => tr('Longitude'), Zone: () => tr('Time Zone'),
  Tz: () => tr('Time Zone'), StartDate: () => tr('Starting date'), EndDate: () => tr('Final date'),
  Rule1: () => tr('First rule'), Rule2: () => tr('Second rule'), Method: () => tr('Method'),
  City: () => tr('Place'),
};
function shownDate(iso) {
  const date = new Date(`${iso}T00:00:00Z`);
  return Number.isNaN(date.getTime()) ? iso : date.toLocaleDateString(language, { timeZone: 'UTC' });
}
function refusalProblem(r) {
  const q = r.quoted;
  const latitude = r.setting === 'Latitude';
  const either = (lat, lon) => (latitude ? lat : lon);
  switch (r.reason) {
    case 'NotANumber':
      return refusalWords('%1 is not a number', q);
    case 'NotWhole':
      return refusalWords(r.setting === 'Zone' ? '%1 is not a whole number; the box takes whole hours'
        : r.part === 'Minutes' ? '%1 is not a whole number; the box takes whole minutes'
          : '%1 is not a whole number; the box takes whole degrees', q);
    case 'OutsideInt16':
      return refusalWords('%1 is outside the range %2 to %3', q, r.low, r.high);
    case 'Negative':
      return refusalWords(either('%1 is negative; the N or S box beside it gives the hemisphere',
        '%1 is negative; the E or W box beside it gives the hemisphere'), q);
    case 'MinutesBeyond59':
      return refusalWords('minutes run from 0 to 59, not %1', r.value);
    case 'AngleBeyondLimit':
      if (r.text) {
        return refusalWords(either('a latitude is at most %1 degrees, not %2',
          'a longitude is at most %1 degrees, not %2'), r.high, q);
      }
      return refusalWords(either('a latitude is at most %1 degrees, not %2 degrees %3 minutes',
        'a longitude is at most %1 degrees, not %2 degrees %3 minutes'),
      r.high, Math.trunc(r.value / 60), r.value % 60);
    case 'NotAHemisphere':
      return refusalWords(either('the hemisphere %1 is not N or S', 'the hemisphere %1 is not E or W'), q);
    case 'SignAndLetter':
      return tr('%1 has both a sign and a letter; give the one or the other', q);
    case 'NotAnAngle':
      return tr('%1 is neither degrees and minutes nor decimal degrees (for example %2 or %3)', q,
        either('41 23', '2 11'), number(either(41.3833, 2.1833), 4));
    case 'ZoneOutsideWorld':
      return refusalWords('%1 hours is not a zone of the world (%2 to +%3 hours)', r.value, r.low, r.high);
    case 'NotADate':
      return tr('%1 is not a date like %2', q, '2024-12-21');
    case 'NotACalendarDay':
      return refusalWords('%1 is not a day of the calendar', r.text ? q : shownDate(r.date));
    case 'DateOutsideFile':
      return refusalWords('%1 is outside the dates the file can hold (%2 to %3)', shownDate(r.date),
        shownDate('1910-04-15'), shownDate('2089-09-16'));
    case 'MoonRangeTooLong':
      return refusalWords('the range %1 to %2 spans %3 days; the Moon block holds at most %4',
        shownDate(r.date), shownDate(r.until), r.value, r.high);
    case 'NotARule':
    case 'WordOutOfPlace':
      return refusalWords('%1 is not a rule', q);
    case 'NotAnItem':
    case 'OutsideList': {
      const list = { Occurrence: 'occurrences', Weekday: 'weekdays', Month: 'months' }[r.part] ?? 'hours';
      const items = list === 'hours' ? [lists.hours[0], lists.hours[23]] : lists[list].map((item) => inWindow(item));
      const shown = list === 'occurrences' || list === 'weekdays'
        ? items.join(translated('tavren::WindowText', ', ', 'between the items of a list'))
        : refusalWords('%1 to %2', items[0], items[items.length - 1]);
      return refusalWords('%1 is not an item of the list (%2)', r.reason === 'NotAnItem' ? q : r.value, shown);
    }
    case 'NotAMethod':
      return refusalWords('%1 is not a method', q);
    default:
      return r.message;
  }
}
function refusalText(r) {
  if (language === 'en' || !r.reason || r.reason === 'Described') return r.message;
  const name = fieldNames[r.setting]?.();
  const problem = refusalProblem(r);
  return name ? tr('%1: %2.', name, problem) : problem;
}

function ruleSelects(r) { return [...$(`rule${r}`).querySelectorAll('select')]; }

function values() {
  const v = {};
  for (const id of texts) v[id] = $(id).value;
  for (const r of [0, 1]) v[`rule${r}`] = ruleSelects(r).map((s) => Number(s.value));
  v.moon = $('moon').checked;
  return v;
}

function fill(v) {
  for (const id of texts) if (typeof v[id] === 'string') $(id).value = v[id];
  for (const r of [0, 1]) {
    const positions = v[`rule${r}`];
    if (Array.isArray(positions)) ruleSelects(r).forEach((s, i) => { s.value = String(positions[i]); });
  }
  if (typeof v.moon === 'boolean') $('moon').checked = v.moon;
}

let shownRefusals = [];
function showRefusals(refusals) {
  for (const id of fields) {
    $(`${id}-message`).textContent = '';
    $(id)?.removeAttribute('aria-invalid');
  }
  shownRefusals = refusals;
  for (const refusal of refusals) {
    const { field } = refusal;
    const message = refusalText(refusal);
    const box = $(`${field}-message`);
    box.textContent = box.textContent ? `${box.textContent} ${message}` : message;
    if (field !== 'generate') $(field).setAttribute('aria-invalid', 'true');
  }
}

fill(lists.defaults);
try {
  fill(JSON.parse(localStorage.getItem(StoreKey) ?? '{}'));
} catch { /* a stored text from another version is passed over */ }
showPlace();

function showPlace() { $('place').textContent = tavren.placeText(values()); }

let checkTimer;
$('form').addEventListener('input', () => {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => {
    showRefusals(tavren.check(values()));
    showPlace();
  }, 250);
});

// The zone and rules of a tz zone (the browser's own, or `ofTown` a town's)
// as of the form's year: Intl tells the zone's offset at each moment the
// module asks about; the module finds the changes and the rules. False, with
// the refusal beside the zone, when they cannot be had.
function applyZone(timeZone, ofTown) {
  let clock = null;
  try {
    clock = new Intl.DateTimeFormat('en-US', {
      timeZone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
      hour: 'numeric', minute: 'numeric', second: 'numeric',
    });
  } catch { /* a zone this browser does not know: the module says so */ }
  const offsetSeconds = clock && ((utcSeconds) => {
    const p = {};
    for (const part of clock.formatToParts(new Date(utcSeconds * 1000))) p[part.type] = Number(part.value);
    return Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second) / 1000 - utcSeconds;
  });
  const found = tavren.browserZone(timeZone, values(), offsetSeconds, ofTown);
  if (found.refusal) {
    showRefusals([found.refusal]);
    $('zone-notes').replaceChildren();
    return false;
  }
  fill(found);
  showRefusals(tavren.check(values()));
  // The module's notes in English; in another language the same said here.
  const notes = language === 'en' ? found.notes : [
    tr('zone %1 (the standard offset of %2)', found.zone, found.year),
    tr('the rules of %1, as the lists show them', found.year),
    ...(found.movesClock ? [] : [tr('no daylight saving in %1: both rules leave the clock as it is', found.year)]),
  ];
  $('zone-notes').replaceChildren(...notes.map((note) => cell('li', `${timeZone}: ${note}`)));
  return true;
}

// The zone and rules of the browser's own time zone, on request.
$('browserZone').addEventListener('click', () => {
  clearTimeout(checkTimer);  // a check of the texts before the fill would hide its answer
  applyZone(Intl.DateTimeFormat().resolvedOptions().timeZone, false);
});

// A town by its name: the table loads when the user first types one, and
// the most populous towns of what was typed are offered as one types.
let places = null;
function loadPlaces() {
  places ??= fetch('places.tsv.gz')
    .then((response) => {
      if (!response.ok) throw new Error(`places.tsv.gz: ${response.status}`);
      return new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    })
    .then((bytes) => {
      if (!tavren.loadPlaces(new Uint8Array(bytes))) throw new Error('places.tsv.gz is not the places table');
    });
  places.catch((error) => {
    places = null;
    $('town-message').textContent = tr('Place: the towns cannot be loaded (%1)', error.message);
  });
  return places;
}

const town = $('town');
const townList = $('town-list');
let suggestions = [];
let highlighted = -1;

function showSuggestions(list) {
  suggestions = list;
  highlighted = -1;
  townList.replaceChildren(...list.map((t, i) => {
    // The table keeps 0 for a town whose population it does not know.
    const item = cell('li', t.population > 0 ? tr('%1 (%2 people)', t.label, number(t.population)) : t.label);
    item.id = `town-${i}`;
    item.setAttribute('role', 'option');
    item.addEventListener('mousedown', (event) => { event.preventDefault(); takeTown(t); });
    return item;
  }));
  townList.hidden = list.length === 0;
  town.setAttribute('aria-expanded', String(list.length > 0));
  town.removeAttribute('aria-activedescendant');
}

function highlight(i) {
  highlighted = i;
  [...townList.children].forEach((item, j) => item.setAttribute('aria-selected', String(j === i)));
  if (i >= 0) town.setAttribute('aria-activedescendant', `town-${i}`);
}

function takeTown(t, note = '') {
  showSuggestions([]);
  clearTimeout(checkTimer);
  town.value = t.label;
  fill(t);
  showPlace();
  $('town-message').textContent = '';
  town.removeAttribute('aria-invalid');
  $('town-note').textContent = [`${t.description}.`, note].filter(Boolean).join(' ');
  applyZone(t.zone, true);
}

async function takeTyped() {
  await loadPlaces();
  const typed = town.value.trim();
  const found = tavren.findPlace(town.value);
  const english = language === 'en';
  if (found.refusal) {
    showSuggestions([]);
    // In another language, the window's words for the same.
    $('town-message').textContent = english ? refusalText(found.refusal)
      : found.close.length ? inWindow('Place: "%1" is no town of at least 1000 people; did you mean %2?',
        typed, found.close.join('; '))
        : inWindow('Place: "%1" is no town of at least 1000 people.', typed);
    town.setAttribute('aria-invalid', 'true');
    return;
  }
  takeTown(found.town, english || found.count < 2 ? found.note
    : inWindow('"%1" names %2 towns; took the most populous. Choose another from the list as you type, or add its country, as "%1, %3".',
      typed, found.count, found.otherCountry));
}

town.addEventListener('input', async () => {
  const typed = town.value;
  await loadPlaces();
  if (town.value === typed) showSuggestions(tavren.completePlaces(typed, 8));
});
town.addEventListener('keydown', (event) => {
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    if (suggestions.length === 0) return;
    const step = event.key === 'ArrowDown' ? 1 : -1;
    highlight((highlighted + step + suggestions.length) % suggestions.length);
  } else if (event.key === 'Enter') {
    event.preventDefault();  // a town, not the file
    if (highlighted >= 0) takeTown(suggestions[highlighted]);
    else if (town.value.trim()) takeTyped();
  } else if (event.key === 'Escape') {
    showSuggestions([]);
  }
});
town.addEventListener('blur', () => showSuggestions([]));

// The browser's position, asked for only when the user clicks.
$('locate').addEventListener('click', () => {
  $('locate-message').textContent = '';
  if (!navigator.geolocation) {
    $('locate-message').textContent = tr('This browser does not tell its position.');
    return;
  }
  navigator.geolocation.getCurrentPosition((position) => {
    clearTimeout(checkTimer);
    fill(tavren.positionTexts(position.coords.latitude, position.coords.longitude));
    showRefusals(tavren.check(values()));
    showPlace();
  }, (error) => { $('locate-message').textContent = tr('No position: %1', error.message); });
});

// The worker that runs Generate, started with the page so that its module is
// ready by the first click, and afresh after a failure, whose module may be
// left in any state.
let worker = null;
let runs = 0;
let file = null;
let fileForm = null;
let clicked = 0;

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = finished;
  worker.onerror = (event) => {
    event.preventDefault();
    failed(event.message || tr('the worker did not start'));
  };
}

// A run that ended in a failure rather than a file or a refusal: its message
// beside the button, the button usable again.
function failed(message) {
  worker?.terminate();
  worker = null;
  $('generate').disabled = false;
  $('status').textContent = '';
  $('generate-message').textContent = tr('The run failed: %1', message);
}
// What the run's fit promised of the file's times, for the picture's bands.
let fileFit = null;

$('form').addEventListener('submit', (event) => {
  event.preventDefault();
  clicked = performance.now();
  clearTimeout(checkTimer);
  const form = values();
  const refusals = tavren.check(form);
  showRefusals(refusals);
  if (refusals.length) return;
  $('generate').disabled = true;
  $('status').textContent = tr('Generating…');
  if (!worker) startWorker();
  worker.postMessage({ id: ++runs, form });
  fileForm = form;
});

function finished({ data }) {
  if (data.id !== runs) return;
  if (data.failure) {
    failed(data.failure);
    return;
  }
  $('generate').disabled = false;
  showRefusals(data.refusals);
  if (data.refusals.length) {
    $('status').textContent = '';
    return;
  }
  localStorage.setItem(StoreKey, JSON.stringify(fileForm));
  file = data.bytes;
  fileFit = data.fit ?? null;
  const link = $('download');
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([file], { type: 'text/plain' }));
  link.hidden = false;
  link.click();
  document.body.dataset.clickToDownloadMilliseconds = (performance.now() - clicked).toFixed(1);
  run = data;
  showRun();
  $('result').hidden = false;
  $('device').hidden = false;
  document.body.dataset.runMilliseconds = data.milliseconds.toFixed(2);
  if (!$('showDate').value) $('showDate').value = fileForm.from;
  showDay();
  drawFileYear();
}

// The year of the file, its exact times by the method the device view names.
function drawFileYear() { drawYear(tavren.year(file, fileForm, fileFit, $('exactMethod').value)); }

// The run's figures and warnings, in the page's language.
let run = null;
function showRun() {
  if (!run) return;
  $('budget').textContent = say(run.budgetText);
  $('warnings').replaceChildren(...[...run.notes.map(say), ...run.warningTexts.map((w) => tr('warning: %1', say(w)))]
    .map((text) => cell('li', text)));
  $('status').textContent = tr('ZAstro1.txt made in %1 ms.', number(run.milliseconds, 1));
}

function cell(tag, text) {
  const c = document.createElement(tag);
  c.textContent = text;
  return c;
}

// A difference in minutes ("+0.4") with the language's decimal sign.
function shownNumber(text) {
  if (language === 'en' || !/^[+-]?\d+\.\d+$/.test(text)) return text;
  return (text.startsWith('+') ? '+' : '') + number(Number(text), text.split('.')[1].length);
}

function showDay() {
  const day = tavren.show(file, $('showDate').value, fileForm, $('exactMethod').value);
  $('showDate-message').textContent = day.error ?? '';
  if (day.error) {
    $('showDate').setAttribute('aria-invalid', 'true');
    return;
  }
  $('showDate').removeAttribute('aria-invalid');
  const table = document.createElement('table');
  table.id = 'dayTable';
  const head = table.createTHead().insertRow();
  day.head.forEach((text) => head.append(cell('th', say(text))));
  head.append(cell('th', ''));
  const body = table.createTBody();
  for (const row of day.rows) {
    const line = body.insertRow();
    line.dataset.name = row[0].source;
    row.forEach((text, i) => line.append(cell(i === 0 ? 'th' : 'td', shownNumber(say(text)))));
  }
  const wrap = document.createElement('div');
  wrap.className = 'scroll';
  wrap.append(table);
  // The date as the language writes it, the weekday with it.
  const title = language === 'en' ? day.title : new Date(`${day.date}T00:00:00Z`)
    .toLocaleDateString(language, { timeZone: 'UTC', weekday: 'long', year: 'numeric', month: 'long', day: 'numeric' });
  $('day').replaceChildren(cell('h3', title), cell('p', say(day.clock)), cell('p', say(day.sign)), wrap,
    ...day.status.map((line) => cell('p', say(line))));
}

// The year's picture from the numbers the module computed; only scales and
// colours are chosen here.
const SVG = 'http://www.w3.org/2000/svg';
const colours = ['#3b1c6e', '#4b3a99', '#4f62b8', '#4d8fc9', '#d9822b', '#b8860b', '#c0392b',
  '#4d8fc9', '#4f62b8', '#4b3a99', '#3b1c6e'];

function element(tag, attributes, parent, text) {
  const e = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  parent.append(e);
  return e;
}

function lines(parent, days, values, x, y, style, columns = [...Array(11).keys()]) {
  for (const j of columns) {
    let path = '';
    let pen = false;
    days.forEach((day, i) => {
      const v = values(day)[j];
      if (v === null) { pen = false; return; }
      path += `${pen ? 'L' : 'M'}${x(i).toFixed(1)} ${y(v).toFixed(1)}`;
      pen = true;
    });
    if (path) element('path', { d: path, fill: 'none', ...style(j) }, parent);
  }
}

const beyondColour = '#c0392b';
const bandColour = '#d3e8d3';

// The picture's legend: a colour for each depth (its morning and evening
// time share it), the exact times under the device's, summer time.
const pictureLegend = [
  { colour: colours[0], text: () => tr('−18° (astronomical)') },
  { colour: colours[1], text: () => tr('−15°') },
  { colour: colours[2], text: () => tr('−12° (nautical)') },
  { colour: colours[3], text: () => tr('−6° (civil)') },
  { colour: colours[4], text: () => tr('sunrise, sunset') },
  { colour: colours[5], text: () => tr('midpoint') },
  { colour: '#9a9a92', text: () => tr('exact, each day'), wide: true },
  { colour: '#fff3c4', text: () => tr('summer time'), block: true },
  { colour: '#555555', text: () => tr('evening'), dash: '5 3' },
  { colour: bandColour, text: () => tr('what the fit promises'), block: true },
  { colour: beyondColour, text: () => tr('beyond the scale') },
];

// The differences' rows are named by the legend's words for their depths.
const rowNames = [['−18° (astronomical)'], ['−15°'], ['−12° (nautical)'], ['−6° (civil)'],
  ['sunrise, sunset', 'midpoint']];

function drawYear(year) {
  const box = $('picture');
  if (year.error) { box.textContent = year.error; return; }
  const days = year.days;
  const [width, left, right, top, timesHeight, gap, rowHeight, rowGap] = [1000, 48, 12, 12, 380, 30, 44, 6];
  const differenceHeight = year.rows.length * (rowHeight + rowGap) - rowGap;
  const dTop = top + timesHeight + gap;
  const legendTop = dTop + differenceHeight + 56;
  const x = (i) => left + (i / Math.max(days.length - 1, 1)) * (width - left - right);
  const y = (m) => top + timesHeight - ((m - year.timeLow) / (year.timeHigh - year.timeLow)) * timesHeight;
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', tr('Sun times from %1 to %2', shownDate(days[0].date), shownDate(days[days.length - 1].date)));
  svg.setAttribute('font-size', '12');
  // What runs past the panels is cut off at their edges.
  const defs = element('defs', {}, svg);
  const clip = (id, clipTop, clipHeight) => {
    element('rect', { x: left, y: clipTop, width: width - left - right, height: clipHeight }, element('clipPath', { id }, defs));
    return `url(#${id})`;
  };
  // Summer time, day by day runs.
  for (let i = 0; i < days.length; ++i) {
    if (!days[i].summer) continue;
    let end = i;
    while (end + 1 < days.length && days[end + 1].summer) ++end;
    element('rect', { x: x(i), y: top, width: Math.max(x(end) - x(i), 1), height: timesHeight, fill: '#fff3c4' }, svg);
    i = end;
  }
  for (const hour of year.hours) {
    element('line', { x1: left, x2: width - right, y1: y(hour.minutes), y2: y(hour.minutes), stroke: '#e4e4dc' }, svg);
    element('text', { x: left - 6, y: y(hour.minutes) + 4, 'text-anchor': 'end', class: 'hour' }, svg, hour.label);
  }
  for (const month of year.months) {
    element('line', { x1: x(month.day), x2: x(month.day), y1: top, y2: dTop + differenceHeight,
      stroke: month.january ? '#c8c8c0' : '#e4e4dc' }, svg);
    if (!month.named) continue;
    // The month as the language writes it, in the room of "2025-01".
    const named = language === 'en' ? month.date.slice(0, 7) : new Date(`${month.date}T00:00:00Z`)
      .toLocaleDateString(language, { timeZone: 'UTC', month: '2-digit', year: 'numeric' });
    element('text', { x: x(month.day) + 3, y: dTop + differenceHeight + 18, class: 'month' }, svg, named);
  }
  const times = element('g', { 'clip-path': clip('times-clip', top, timesHeight) }, svg);
  lines(times, days, (d) => d.exact, x, y, () => ({ stroke: '#9a9a92', 'stroke-width': 4, 'stroke-opacity': 0.5 }));
  lines(times, days, (d) => d.device, x, y, (j) => ({ stroke: colours[j], 'stroke-width': 1.4 }));
  element('rect', { x: left, y: top, width: width - left - right, height: timesHeight, fill: 'none', stroke: '#c8c8c0' }, svg);
  element('text', { x: left + 4, y: dTop - 6 }, svg, tr('device − exact, minutes'));
  const dashes = { morning: 'none', evening: '5 3', midpoint: '1.5 2.5' };
  year.rows.forEach((row, r) => {
    const rowTop = dTop + r * (rowHeight + rowGap);
    const dy = (m) => rowTop + rowHeight / 2 - (m / row.limit) * (rowHeight / 2);
    const rowBox = element('g', { class: 'difference-row' }, svg);
    element('rect', { x: left, y: rowTop, width: width - left - right, height: rowHeight, fill: 'none', stroke: '#c8c8c0' }, rowBox);
    if (row.band > 0) {
      element('rect', { x: left, y: dy(row.band), width: width - left - right, height: dy(-row.band) - dy(row.band),
        fill: bandColour, class: 'band' }, rowBox);
    }
    element('line', { x1: left, x2: width - right, y1: dy(0), y2: dy(0), stroke: '#9a9a92' }, rowBox);
    for (const m of [-row.limit, row.limit]) {
      element('text', { x: left - 6, y: dy(m) + (m > 0 ? 9 : -1), 'text-anchor': 'end', 'font-size': 10 }, rowBox,
        `${m > 0 ? '+' : '−'}${Math.abs(m)}`);
    }
    const drawn = element('g', { 'clip-path': clip(`row-clip-${r}`, rowTop, rowHeight) }, rowBox);
    const style = Object.fromEntries(row.columns.map((c) => [c.column, dashes[c.line]]));
    lines(drawn, days, (d) => d.difference, x, dy,
      (j) => ({ stroke: colours[j], 'stroke-width': 1.2, 'stroke-dasharray': style[j] }), row.columns.map((c) => c.column));
    for (const run of row.beyond) {
      const edge = run.above ? rowTop + 1.5 : rowTop + rowHeight - 1.5;
      element('line', { x1: x(run.first) - 1, x2: x(run.last) + 1, y1: edge, y2: edge, stroke: beyondColour,
        'stroke-width': 3, class: 'beyond' }, rowBox);
    }
    // The row's name on white, about 5.5 pixels a letter at 10 pixels.
    const name = rowNames[r].map((n) => tr(n)).join(', ');
    element('rect', { x: left + 1, y: rowTop + 1, width: 8 + 5.5 * name.length, height: 13, fill: '#ffffff', 'fill-opacity': 0.85 }, rowBox);
    element('text', { x: left + 4, y: rowTop + 11, 'font-size': 10, fill: colours[row.columns[0].column] }, rowBox, name);
  });
  const legend = element('g', { class: 'legend' }, svg);
  let at = left;
  let row = legendTop;
  for (const entry of pictureLegend) {
    // About 7 pixels a letter at 12 pixels; an entry that would pass the
    // right edge starts the next row.
    const room = 28 + 7 * entry.text().length + 18;
    if (at + room > width - right) { at = left; row += 18; }
    if (entry.block) {
      element('rect', { x: at, y: row - 9, width: 22, height: 12, fill: entry.colour, stroke: '#c8c8c0' }, legend);
    } else {
      element('line', { x1: at, x2: at + 22, y1: row - 3, y2: row - 3, stroke: entry.colour,
        'stroke-width': entry.wide ? 4 : 2, 'stroke-opacity': entry.wide ? 0.5 : 1, 'stroke-dasharray': entry.dash ?? 'none' }, legend);
    }
    element('text', { x: at + 28, y: row + 1 }, legend, entry.text());
    at += room;
  }
  svg.setAttribute('viewBox', `0 0 ${width} ${row + 10}`);
  box.replaceChildren(svg);
}

$('showForm').addEventListener('submit', (event) => {
  event.preventDefault();
  if (file) showDay();
});
$('exactMethod').addEventListener('change', () => {
  if (!file) return;
  showDay();
  drawFileYear();
});
startWorker();

// The language, chosen here: every text again in it, and remembered.
const languageList = $('language');
languageList.value = language;
languageList.addEventListener('change', () => {
  language = languageList.value;
  localStorage.setItem(LanguageKey, language);
  translateDocument();
  wordRules();
  showRefusals(shownRefusals);
  showRun();
  if (file) {
    showDay();
    drawFileYear();
  }
});
wordRules();

$('generate').disabled = false;
const ready = performance.now() - opened;
$('status').textContent = '';
document.body.dataset.readyMilliseconds = ready.toFixed(1);
