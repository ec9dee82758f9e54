// The page's events and layout. Every check, refusal, list item and computed
// value comes from the C++ module; this file only moves texts between the
// form and the module, and draws what the module returns.
const $ = (id) => document.getElementById(id);
const opened = performance.now();
const tavren = await TavrenModule();
const lists = tavren.form();
const StoreKey = 'tavren-settings';
const texts = ['from', 'to', 'latitude', 'latitudeHemisphere', 'longitude', 'longitudeHemisphere', 'zone'];
const fields = ['from', 'to', 'latitude', 'longitude', 'zone', 'rule0', 'rule1', 'generate'];
const ruleParts = [
  ['occurrences', 'occurrence'], ['weekdays', 'weekday'], ['of'], ['months', 'month'],
  ['at'], ['hours', 'hour of the change'], ['is'], ['hours', 'hour after the change'],
];

function option(text, value) {
  const o = document.createElement('option');
  o.textContent = text;
  o.value = value;
  return o;
}

for (const r of [0, 1]) {
  const row = $(`rule${r}`);
  const name = r === 0 ? 'First rule' : 'Second rule';
  for (const [list, what] of ruleParts) {
    if (!what) {
      const word = document.createElement('span');
      word.textContent = list;
      row.append(word);
      continue;
    }
    const select = document.createElement('select');
    select.setAttribute('aria-label', `${name}: ${what}`);
    lists[list].forEach((item, i) => select.append(option(item, i)));
    row.append(select);
  }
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

function showRefusals(refusals) {
  for (const id of fields) {
    $(`${id}-message`).textContent = '';
    $(id)?.removeAttribute('aria-invalid');
  }
  for (const { field, message } of refusals) {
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
  $('zone-notes').replaceChildren(...found.notes.map((note) => cell('li', `${timeZone}: ${note}`)));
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
    $('town-message').textContent = `Place: the towns cannot be loaded (${error.message})`;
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
    const item = cell('li', `${t.label} (${t.population.toLocaleString()} people)`);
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
  const found = tavren.findPlace(town.value);
  if (found.refusal) {
    showSuggestions([]);
    $('town-message').textContent = found.refusal.message;
    town.setAttribute('aria-invalid', 'true');
    return;
  }
  takeTown(found.town, found.note);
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
    $('locate-message').textContent = 'This browser does not tell its position.';
    return;
  }
  navigator.geolocation.getCurrentPosition((position) => {
    clearTimeout(checkTimer);
    fill(tavren.positionTexts(position.coords.latitude, position.coords.longitude));
    showRefusals(tavren.check(values()));
    showPlace();
  }, (error) => { $('locate-message').textContent = `No position: ${error.message}`; });
});

const worker = new Worker('worker.js');
let runs = 0;
let file = null;
let fileForm = null;

$('form').addEventListener('submit', (event) => {
  event.preventDefault();
  clearTimeout(checkTimer);
  const form = values();
  const refusals = tavren.check(form);
  showRefusals(refusals);
  if (refusals.length) return;
  $('generate').disabled = true;
  $('status').textContent = 'Generating…';
  worker.postMessage({ id: ++runs, form });
  fileForm = form;
});

worker.onmessage = ({ data }) => {
  if (data.id !== runs) return;
  $('generate').disabled = false;
  showRefusals(data.refusals);
  if (data.refusals.length) {
    $('status').textContent = '';
    return;
  }
  localStorage.setItem(StoreKey, JSON.stringify(fileForm));
  file = data.bytes;
  const link = $('download');
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([file], { type: 'text/plain' }));
  link.hidden = false;
  link.click();
  $('budget').textContent = data.budget;
  $('warnings').replaceChildren(...[...data.notes, ...data.warnings.map((w) => `warning: ${w}`)]
    .map((text) => { const li = document.createElement('li'); li.textContent = text; return li; }));
  $('result').hidden = false;
  $('device').hidden = false;
  $('status').textContent = `ZAstro1.txt made in ${data.milliseconds.toFixed(1)} ms.`;
  document.body.dataset.runMilliseconds = data.milliseconds.toFixed(2);
  if (!$('showDate').value) $('showDate').value = fileForm.from;
  showDay();
  drawYear(tavren.year(file, fileForm));
};

function cell(tag, text) {
  const c = document.createElement(tag);
  c.textContent = text;
  return c;
}

function showDay() {
  const day = tavren.show(file, $('showDate').value, fileForm);
  $('showDate-message').textContent = day.error ?? '';
  if (day.error) {
    $('showDate').setAttribute('aria-invalid', 'true');
    return;
  }
  $('showDate').removeAttribute('aria-invalid');
  const table = document.createElement('table');
  table.id = 'dayTable';
  const head = table.createTHead().insertRow();
  day.head.forEach((text) => head.append(cell('th', text)));
  head.append(cell('th', ''));
  const body = table.createTBody();
  for (const row of day.rows) {
    const tr = body.insertRow();
    tr.dataset.name = row[0];
    row.forEach((text, i) => tr.append(cell(i === 0 ? 'th' : 'td', text)));
  }
  const wrap = document.createElement('div');
  wrap.className = 'scroll';
  wrap.append(table);
  $('day').replaceChildren(cell('h3', day.title), cell('p', day.clock), cell('p', day.sign), wrap,
    ...day.status.map((line) => cell('p', line)));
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

function lines(parent, days, values, x, y, style) {
  for (let j = 0; j < 11; ++j) {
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

// The picture's legend: a colour for each depth (its morning and evening
// time share it), the exact times under the device's, summer time.
const pictureLegend = [
  { colour: colours[0], text: '−18° (astronomical)' },
  { colour: colours[1], text: '−15°' },
  { colour: colours[2], text: '−12° (nautical)' },
  { colour: colours[3], text: '−6° (civil)' },
  { colour: colours[4], text: 'sunrise, sunset' },
  { colour: colours[5], text: 'midpoint' },
  { colour: '#9a9a92', text: 'exact, each day', wide: true },
  { colour: '#fff3c4', text: 'summer time', block: true },
];

// A time of the picture's axis: 24:00 is the day's end, and times beyond
// the day wrap round.
function axisTime(minutes) {
  const hours = minutes / 60;
  const shown = hours >= 0 && hours <= 24 ? hours : ((hours % 24) + 24) % 24;
  return `${String(shown).padStart(2, '0')}:00`;
}

function drawYear(year) {
  const box = $('picture');
  if (year.error) { box.textContent = year.error; return; }
  const days = year.days;
  const [width, left, right, top, timesHeight, gap, differenceHeight] = [1000, 48, 12, 12, 380, 48, 140];
  const legendTop = top + timesHeight + gap + differenceHeight + 40;
  const height = legendTop + 40;
  const x = (i) => left + (i / Math.max(days.length - 1, 1)) * (width - left - right);
  const all = days.flatMap((d) => [...d.device, ...d.exact]).filter((v) => v !== null);
  // The whole day, 00:00 to 24:00, and beyond it where a time runs past.
  const low = Math.min(0, Math.floor(Math.min(...all) / 180) * 180);
  const high = Math.max(24 * 60, Math.ceil(Math.max(...all) / 180) * 180);
  const y = (m) => top + timesHeight - ((m - low) / (high - low)) * timesHeight;
  const differences = days.flatMap((d) => d.difference).filter((v) => v !== null);
  const spread = Math.max(5, Math.ceil(Math.max(...differences.map(Math.abs))));
  const dTop = top + timesHeight + gap;
  const dy = (m) => dTop + differenceHeight / 2 - (m / spread) * (differenceHeight / 2);
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', `Sun times from ${days[0].date} to ${days[days.length - 1].date}`);
  svg.setAttribute('font-size', '12');
  // Summer time, day by day runs.
  for (let i = 0; i < days.length; ++i) {
    if (!days[i].summer) continue;
    let end = i;
    while (end + 1 < days.length && days[end + 1].summer) ++end;
    element('rect', { x: x(i), y: top, width: Math.max(x(end) - x(i), 1), height: timesHeight, fill: '#fff3c4' }, svg);
    i = end;
  }
  for (let m = low; m <= high; m += 180) {
    element('line', { x1: left, x2: width - right, y1: y(m), y2: y(m), stroke: '#e4e4dc' }, svg);
    element('text', { x: left - 6, y: y(m) + 4, 'text-anchor': 'end' }, svg, axisTime(m));
  }
  days.forEach((day, i) => {
    if (!day.date.endsWith('-01')) return;
    element('line', { x1: x(i), x2: x(i), y1: top, y2: dTop + differenceHeight, stroke: '#e4e4dc' }, svg);
    element('text', { x: x(i) + 3, y: dTop + differenceHeight + 18 }, svg, day.date.slice(0, 7));
  });
  lines(svg, days, (d) => d.exact, x, y, () => ({ stroke: '#9a9a92', 'stroke-width': 4, 'stroke-opacity': 0.5 }));
  lines(svg, days, (d) => d.device, x, y, (j) => ({ stroke: colours[j], 'stroke-width': 1.4 }));
  element('rect', { x: left, y: dTop, width: width - left - right, height: differenceHeight, fill: 'none', stroke: '#c8c8c0' }, svg);
  element('line', { x1: left, x2: width - right, y1: dy(0), y2: dy(0), stroke: '#9a9a92' }, svg);
  for (const m of [-spread, spread]) {
    element('text', { x: left - 6, y: dy(m) + 4, 'text-anchor': 'end' }, svg, `${m > 0 ? '+' : ''}${m}`);
  }
  element('text', { x: left + 4, y: dTop - 6 }, svg, 'device − exact, minutes');
  lines(svg, days, (d) => d.difference, x, dy, (j) => ({ stroke: colours[j], 'stroke-width': 1 }));
  const legend = element('g', { class: 'legend' }, svg);
  let at = left;
  let row = legendTop;
  for (const entry of pictureLegend) {
    // About 7 pixels a letter at 12 pixels; an entry that would pass the
    // right edge starts the next row.
    const room = 28 + 7 * entry.text.length + 18;
    if (at + room > width - right) { at = left; row += 18; }
    if (entry.block) {
      element('rect', { x: at, y: row - 9, width: 22, height: 12, fill: entry.colour, stroke: '#c8c8c0' }, legend);
    } else {
      element('line', { x1: at, x2: at + 22, y1: row - 3, y2: row - 3, stroke: entry.colour,
        'stroke-width': entry.wide ? 4 : 2, 'stroke-opacity': entry.wide ? 0.5 : 1 }, legend);
    }
    element('text', { x: at + 28, y: row + 1 }, legend, entry.text);
    at += room;
  }
  svg.setAttribute('viewBox', `0 0 ${width} ${row + 10}`);
  box.replaceChildren(svg);
}

$('showForm').addEventListener('submit', (event) => {
  event.preventDefault();
  if (file) showDay();
});

$('generate').disabled = false;
const ready = performance.now() - opened;
$('status').textContent = '';
document.body.dataset.readyMilliseconds = ready.toFixed(1);
