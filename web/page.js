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

// The browser's position, asked for only when the user clicks.
$('locate').addEventListener('click', () => {
  $('locate-message').textContent = '';
  if (!navigator.geolocation) {
    $('locate-message').textContent = 'This browser does not tell its position.';
    return;
  }
  navigator.geolocation.getCurrentPosition((position) => {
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

$('showForm').addEventListener('submit', (event) => {
  event.preventDefault();
  if (file) showDay();
});

$('generate').disabled = false;
const ready = performance.now() - opened;
$('status').textContent = '';
document.body.dataset.readyMilliseconds = ready.toFixed(1);
