// The page in Debian's headless chromium or firefox-esr, used as a user
// would: the reference settings typed in give both reference files byte for
// byte, and by the precise method the precise fixture; an impossible latitude
// is refused beside its field and downloads nothing; a run whose worker fails
// says so beside the button, which works again; the device's view of a date
// shows what `tavren-cli show` prints by either method. Prints the page's
// ready time and each method's time from click to download, and leaves
// screenshots at 1280 and 360 pixels, the precise method chosen.
//   node browser.mjs chromium|firefox TAVREN_CLI SITE_FOLDER TESTDATA SCREENSHOT_FOLDER
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const [browserName, ...paths] = process.argv.slice(2);
const [cli, site, testdata, shots] = paths.map((p) => resolve(p));
const firefox = browserName === 'firefox';

// The browser from CHROMIUM or FIREFOX, else the first of its names on PATH.
function findBrowser() {
  const given = process.env[firefox ? 'FIREFOX' : 'CHROMIUM'];
  if (given) return given;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of firefox ? ['firefox-esr', 'firefox'] : ['chromium', 'chromium-browser']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error(`no ${browserName} on PATH (set ${firefox ? 'FIREFOX' : 'CHROMIUM'} to its path)`);
}

// The site as any static server gives it, on a free local port; while
// `wasmLeft` is a number, only that many more requests get the module's
// WebAssembly, as when the network fails under a page.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
let wasmLeft = null;
const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  const file = join(site, path === '/' ? 'index.html' : path);
  const failed = path.endsWith('.wasm') && wasmLeft !== null && wasmLeft-- <= 0;
  if (!file.startsWith(site) || !existsSync(file) || failed) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), `tavren-${browserName}-`));
const downloads = mkdtempSync(join(tmpdir(), 'tavren-downloads-'));
const browser = await (firefox
  ? puppeteer.launch({ browser: 'firefox', executablePath: findBrowser(), headless: true, userDataDir: profile,
    extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false } })
  : puppeteer.launch({ executablePath: findBrowser(), headless: true, userDataDir: profile,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])] }));
const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) ++failures;
}

async function openPage(width) {
  const page = await context.newPage();
  page.on('pageerror', (e) => check(false, `no error in the page (${e.message})`));
  await page.setViewport({ width, height: 900 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready-milliseconds]');
  return page;
}

// Types into a field as a user does: select what is there, then type over it.
async function type(page, id, text) {
  await page.focus(`#${id}`);
  await page.$eval(`#${id}`, (field) => field.select());
  await page.keyboard.press('Backspace');
  await page.type(`#${id}`, text);
}

async function fillForm(page, s) {
  await type(page, 'from', s.from);
  await type(page, 'to', s.to);
  await type(page, 'latitude', s.latitude);
  await page.select('#latitudeHemisphere', s.latitudeHemisphere);
  await type(page, 'longitude', s.longitude);
  await page.select('#longitudeHemisphere', s.longitudeHemisphere);
  await type(page, 'zone', s.zone);
  await page.select('#method', s.method ?? 'reference');
}

function clearDownloads() {
  for (const f of readdirSync(downloads)) rmSync(join(downloads, f), { force: true });
}

async function downloaded(name) {
  const file = join(downloads, name);
  for (let i = 0; i < 100; ++i) {
    if (existsSync(file) && !readdirSync(downloads).some((f) => /\.(crdownload|part)$/.test(f))) {
      return readFileSync(file);
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  return null;
}

// What a click on Generate downloads, and how long the page took from the
// click to the download, as the page measures it.
async function generate(page) {
  clearDownloads();
  await page.click('#generate');
  const bytes = await downloaded('ZAstro1.txt');
  return { bytes, milliseconds: Number(await page.$eval('body', (b) => b.dataset.clickToDownloadMilliseconds)) };
}

// The device's view of a date as rows of texts, and the rows `tavren-cli
// show` prints for it by `method` with the title, clock and sign lines.
async function shownDay(page) {
  const rows = await page.$$eval('#dayTable tbody tr', (all) =>
    all.map((r) => [...r.cells].map((c) => c.textContent).filter((t, i, cells) => t !== '' || i < cells.length - 1)));
  const said = await page.$$eval('#day > h3, #day > p', (all) => all.map((e) => e.textContent));
  return { rows, said: [said[0], ...said.slice(1).map((l) => `  ${l}`)].join('\n') };
}
function printedDay(file, date, latitude, longitude, method) {
  const lines = execFileSync(cli, ['show', file, '--date', date, '--latitude', latitude, '--longitude', longitude,
    '--method', method], { encoding: 'utf8' }).split('\n');
  const head = lines.findIndex((l) => /^ +device +exact +min$/.test(l));
  return { rows: lines.slice(head + 1, head + 14).map((l) => l.trim().split(/ {2,}/)), said: lines.slice(head - 3, head).join('\n') };
}

// The year's picture as a reader sees it: its hour labels top to bottom, the
// boxes of its month labels, the scales of its difference rows, the runs
// marked beyond them and the bands the fit promised.
async function pictureAxes(page) {
  return page.$eval('#picture svg', (svg) => ({
    hours: [...svg.querySelectorAll('text.hour')].map((t) => ({ text: t.textContent, y: t.getBBox().y }))
      .sort((a, b) => a.y - b.y).map((h) => h.text),
    months: [...svg.querySelectorAll('text.month')].map((t) => {
      const b = t.getBBox();
      return { text: t.textContent, left: b.x, right: b.x + b.width };
    }),
    limits: [...svg.querySelectorAll('.difference-row text')].map((t) => t.textContent)
      .filter((t) => /^[+−]\d+$/.test(t)).map((t) => Number(t.slice(1))),
    beyond: svg.querySelectorAll('.beyond').length,
    bands: svg.querySelectorAll('.band').length,
  }));
}

// The month labels in order, each clear of the next.
function monthsApart(months) {
  return months.every((m, i) => i === 0 || months[i - 1].right + 4 <= m.left);
}
const dayHours = ['24:00', '21:00', '18:00', '15:00', '12:00', '09:00', '06:00', '03:00', '00:00'];

const references = [
  { file: 'default-2024-12-21.txt', from: '2024-12-21', to: '2025-12-21', latitude: '41 23',
    latitudeHemisphere: 'N', longitude: '2 11', longitudeHemisphere: 'E', zone: '+1' },
  { file: 'south-2024-12-21.txt', from: '2024-12-21', to: '2025-12-21', latitude: '33 52',
    latitudeHemisphere: 'S', longitude: '151 12', longitudeHemisphere: 'E', zone: '+10' },
];

try {
  const page = await openPage(1280);
  const ready = Number(await page.$eval('body', (b) => b.dataset.readyMilliseconds));

  for (const reference of references) {
    await fillForm(page, reference);
    const { bytes } = await generate(page);
    check(bytes !== null && bytes.equals(readFileSync(join(testdata, reference.file))),
      `the typed settings download ${reference.file} byte for byte`);
    await page.waitForFunction(() => document.querySelector('#picture svg'));
    await (await page.$('#picture')).screenshot({ path: join(shots, `picture-${browserName}-${reference.file.replace(/-.*/, '')}-1280.png`) });
  }

  // The precise method's fixture, then each method's time from the click to
  // the download (the median of five).
  const precise = { ...references[0], method: 'precise', file: 'precise-2024-12-21.txt' };
  await fillForm(page, precise);
  const { bytes: preciseBytes } = await generate(page);
  check(preciseBytes !== null && preciseBytes.equals(readFileSync(join(testdata, precise.file))),
    `the typed settings by the precise method download ${precise.file} byte for byte`);
  const timings = {};
  for (const method of ['reference', 'precise']) {
    await page.select('#method', method);
    const runs = [];
    for (let i = 0; i < 5; ++i) runs.push((await generate(page)).milliseconds);
    timings[method] = runs.sort((a, b) => a - b);
  }

  // Decimal degrees, converted by the library to the same whole minutes.
  clearDownloads();
  await fillForm(page, { ...references[0], latitude: '41.3833', longitude: '2.1833' });
  await page.waitForFunction(() => document.querySelector('#place').textContent.startsWith('41° 23'));
  const place = await page.$eval('#place', (p) => p.textContent);
  await page.click('#generate');
  check((await downloaded('ZAstro1.txt'))?.equals(readFileSync(join(testdata, references[0].file))) &&
    place === "41° 23' N, 2° 11' E", `decimal degrees give ${references[0].file} ("${place}")`);

  // The browser's position, given only when asked for.
  clearDownloads();
  await fillForm(page, references[1]);
  await context.overridePermissions(url, ['geolocation']);
  await page.setGeolocation({ latitude: -33.8667, longitude: 151.2 });
  await page.click('#locate');
  await page.waitForFunction(() => document.querySelector('#latitude').value === '33.8667');
  await page.click('#generate');
  check((await downloaded('ZAstro1.txt'))?.equals(readFileSync(join(testdata, references[1].file))),
    `"use my location" at 33.8667 S, 151.2 E gives ${references[1].file}`);

  // The device's view of the south file against tavren-cli show, its exact
  // times by either method as the view's list chooses, the precise first.
  const file = join(downloads, 'ZAstro1.txt');
  await type(page, 'showDate', '2025-07-03');
  for (const method of ['precise', 'reference']) {
    if (method !== 'precise') await page.select('#exactMethod', method);
    await page.click('#show');
    await page.waitForFunction(() => document.querySelector('#day h3')?.textContent.startsWith('2025-07-03'));
    const shown = await shownDay(page);
    const printed = printedDay(file, '2025-07-03', '33 52 S', '151 12 E', method);
    const same = printed.rows.length === 13 && JSON.stringify(shown) === JSON.stringify(printed);
    check(same, `the device's view of 2025-07-03 by the ${method} method shows tavren-cli show's` +
      (same ? '' : `\n  page: ${JSON.stringify(shown)}\n  show: ${JSON.stringify(printed)}`));
  }

  // The year's picture: the device's and the exact eleven times and their
  // differences, summer time shaded, with a legend; the day's end reads 24:00.
  const picture = await page.$eval('#picture svg', (svg) => ({
    paths: svg.querySelectorAll('path').length,
    summer: svg.querySelectorAll(':scope > rect[fill="#fff3c4"]').length,
    legend: [...svg.querySelectorAll('.legend text')].map((t) => t.textContent),
    hours: [...svg.querySelectorAll(':scope > text')].map((t) => t.textContent).filter((t) => /^\d\d:00$/.test(t)),
  }));
  check(picture.paths === 33 && picture.summer === 1,
    `the year's picture draws 33 curves and one summer (${picture.paths}, ${picture.summer})`);
  check(['−18° (astronomical)', 'sunrise, sunset', 'exact, each day', 'summer time'].every((t) => picture.legend.includes(t)),
    `the year's picture has a legend (${picture.legend.join(', ')})`);
  const axes = await pictureAxes(page);
  check(JSON.stringify(axes.hours) === JSON.stringify(dayHours),
    `the year's picture spans the day, 24:00 at its top (${axes.hours.join(', ')})`);
  check(axes.months.length === 12 && monthsApart(axes.months),
    `a year's picture names its twelve months apart (${axes.months.map((m) => m.text).join(' ')})`);
  check(axes.bands === 5 && axes.beyond === 0 && Math.max(...axes.limits) <= 10,
    `each row shows the fit's band, nothing beyond its scale (${axes.bands} bands, ±${axes.limits.join(', ±')})`);

  await page.select('#method', 'precise');
  await page.select('#exactMethod', 'precise');
  await generate(page);
  await page.screenshot({ path: join(shots, `page-${browserName}-1280.png`), fullPage: true });

  // A refused text of thousands of letters is quoted short, and the page
  // keeps its width.
  await page.$eval('#latitude', (f) => { f.value = `4${'1'.repeat(4999)}`; });
  await page.click('#generate');
  await page.waitForFunction(() => document.querySelector('#latitude-message').textContent !== '');
  const long = await page.$eval('#latitude-message', (m) => m.textContent);
  const quoted = long.match(/"([^"]*)"/)?.[1] ?? '';
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check([...quoted].length <= 41 && quoted.endsWith('…') && width <= 1280,
    `a refused text of 5000 letters is quoted in 40 and an ellipsis, the page ${width} wide ("${long}")`);

  // An impossible latitude: its message beside the field, and no file.
  clearDownloads();
  await type(page, 'latitude', '91 0');
  await page.click('#generate');
  await page.waitForFunction(() => document.querySelector('#latitude-message').textContent !== '');
  const message = await page.$eval('#latitude-message', (m) => m.textContent);
  const invalid = await page.$eval('#latitude', (f) => f.getAttribute('aria-invalid'));
  check(message === 'Latitude: a latitude is at most 90 degrees, not 91 degrees 0 minutes' && invalid === 'true',
    `an impossible latitude is refused beside its field ("${message}")`);
  await new Promise((done) => setTimeout(done, 1000));
  check(readdirSync(downloads).length === 0, 'a refused run downloads nothing');

  // The last settings that made a file, kept by the browser.
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready-milliseconds]');
  const kept = await page.$$eval('#latitude, #latitudeHemisphere, #zone', (f) => f.map((e) => e.value).join(' '));
  check(kept === '33.8667 S +10', `the last settings are there when the page opens again (${kept})`);
  await page.close();

  // The browser's own zone: its rules found by the module from Intl's clock
  // give the file that tavren-cli writes from the tz database.
  const zoned = await openPage(1280);
  await zoned.emulateTimezone('America/New_York');
  await fillForm(zoned, references[0]);
  await zoned.click('#browserZone');
  await zoned.waitForFunction(() => document.querySelector('#zone').value === '-5');
  const notes = await zoned.$eval('#zone-notes', (n) => n.textContent);
  clearDownloads();
  await zoned.click('#generate');
  const fromZone = await downloaded('ZAstro1.txt');
  const native = join(downloads, 'native.txt');
  execFileSync(cli, ['generate', '--tz', 'America/New_York', '--latitude', '41 23 N', '--longitude',
    '2 11 E', '--from', '2024-12-21', '--to', '2025-12-21', '--output', native], { stdio: 'ignore' });
  check(fromZone !== null && fromZone.equals(readFileSync(native)),
    `the zone and rules of a browser in America/New_York give tavren-cli --tz's file (${notes})`);
  await zoned.close();
  const kolkata = await context.newPage();
  await kolkata.emulateTimezone('Asia/Kolkata');
  await kolkata.goto(url, { waitUntil: 'load' });
  await kolkata.waitForSelector('body[data-ready-milliseconds]');
  await kolkata.click('#browserZone');
  await kolkata.waitForFunction(() => document.querySelector('#zone-message').textContent !== '');
  const refused = await kolkata.$eval('#zone-message', (m) => m.textContent);
  // Chromium may name the zone by its older link, Asia/Calcutta.
  check(/^Browser zone: Asia\/(Kolkata|Calcutta): the standard offset \+05:30 is not a whole number of hours, which the file's zone cannot hold; give the zone yourself, \+5 or \+6$/.test(refused),
    `a zone the file cannot hold is refused beside the zone ("${refused}")`);
  await kolkata.close();

  // A town by its name: the table loads only when one is typed, the list
  // offers the most populous towns as one types, and the town picked sets
  // the place, the zone and the rules as tavren-cli --place does.
  const towns = await openPage(1280);
  await towns.emulateTimezone('Asia/Tokyo');  // the town's zone, not the browser's
  await fillForm(towns, references[0]);
  const loaded = () => towns.evaluate(() =>
    performance.getEntriesByType('resource').some((r) => r.name.endsWith('/places.tsv.gz')));
  check(!(await loaded()), 'the places table is not loaded before a town is typed');
  await towns.click('#town');
  await towns.type('#town', 'sydn');
  await towns.waitForFunction(() => document.querySelector('#town-list li')?.textContent.startsWith('Sydney, AU'),
    { timeout: 20000 });
  check(await loaded(), 'typing a town loads the places table');
  const offered = await towns.$$eval('#town-list li', (items) => items.map((i) => i.textContent));
  await towns.screenshot({ path: join(shots, 'places-page-completion.png') });
  await towns.keyboard.press('ArrowDown');
  await towns.keyboard.press('Enter');
  await towns.waitForFunction(() => document.querySelector('#zone').value === '+10');
  const sydney = await towns.$$eval('#latitude, #latitudeHemisphere, #longitude, #longitudeHemisphere, #zone',
    (f) => f.map((e) => e.value).join(' '));
  const townNote = await towns.$eval('#town-note', (n) => n.textContent);
  check(sydney === '33 52 S 151 12 E +10' && townNote.startsWith('Sydney, AU (33° 52′ S, 151° 12′ E, Australia/Sydney)'),
    `picking Sydney from ${JSON.stringify(offered.slice(0, 3))} sets ${sydney} ("${townNote}")`);
  clearDownloads();
  await towns.click('#generate');
  const fromTown = await downloaded('ZAstro1.txt');
  const byName = join(downloads, 'by-name.txt');
  execFileSync(cli, ['generate', '--place', 'Sydney', '--from', '2024-12-21', '--to', '2025-12-21',
    '--output', byName], { stdio: 'ignore' });
  check(fromTown !== null && fromTown.equals(readFileSync(byName)),
    "the page's Sydney gives tavren-cli generate --place Sydney's file byte for byte");
  await towns.screenshot({ path: join(shots, 'places-page-chosen.png') });
  // A name typed whole, with its country, and a misspelt one.
  await type(towns, 'town', 'valencia, spain');
  await towns.keyboard.press('Enter');
  await towns.waitForFunction(() => document.querySelector('#zone').value === '+1');
  const valencia = await towns.$$eval('#latitude, #latitudeHemisphere, #longitude, #longitudeHemisphere',
    (f) => f.map((e) => e.value).join(' '));
  check(valencia === '39 28 N 0 23 W', `"valencia, spain" and Enter set ${valencia}`);
  // A town whose zone the file cannot hold: refused beside the zone, as the town's.
  await type(towns, 'town', 'Kolkata');
  await towns.keyboard.press('Enter');
  await towns.waitForFunction(() => document.querySelector('#zone-message').textContent !== '');
  const kolkataZone = await towns.$eval('#zone-message', (m) => m.textContent);
  check(/^Place: Asia\/Kolkata: the standard offset \+05:30 is not a whole number of hours/.test(kolkataZone),
    `a town's zone the file cannot hold is refused beside the zone ("${kolkataZone}")`);
  await type(towns, 'town', 'Barclona');
  await towns.keyboard.press('Enter');
  await towns.waitForFunction(() => document.querySelector('#town-message').textContent !== '');
  const misspelt = await towns.$eval('#town-message', (m) => m.textContent);
  check(misspelt.includes('did you mean Barcelona, ES'), `a misspelt town is refused beside it ("${misspelt}")`);
  // A town whose population the table does not know (0) is offered without a number.
  await type(towns, 'town', 'sevilla');
  await towns.waitForFunction(() => [...document.querySelectorAll('#town-list li')]
    .some((i) => i.textContent.startsWith('Sevilla, PH')), { timeout: 20000 });
  const sevillas = await towns.$$eval('#town-list li', (items) => items.map((i) => i.textContent));
  check(sevillas.includes('Sevilla, PH') && !sevillas.some((t) => t.includes('(0 ')),
    `a town of unknown population shows no number (${JSON.stringify(sevillas)})`);
  await towns.close();

  // The page in Catalan and in Spanish as the browser's language asks, and in
  // English: after a run with both kinds of warning, the device's view, the
  // browser's zone filled in and a refused latitude, no text a person reads is
  // left in English but names.
  const names = new Set(['Tavren', 'Català', 'Español', 'English', 'N', 'S', 'E', 'GeoNames', ', CC BY 4.0)',
    'Barcelona']);
  // Besides names, the units every language abbreviates alike: "min", a day "+1d".
  const words = (text) => text.replace(/\bmin\b|\d+d\b|\bh\b/g, '');
  async function inLanguage(language) {
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error in the ${language} page (${e.message})`));
    await page.evaluateOnNewDocument((tag) => {
      Object.defineProperty(navigator, 'languages', { get: () => [tag] });
      Object.defineProperty(navigator, 'language', { get: () => tag });
    }, language === 'en' ? 'en-US' : `${language}-ES`);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready-milliseconds]');
    await fillForm(page, { ...references[0], latitude: '60 0', to: '2031-01-01' });
    clearDownloads();
    await page.click('#generate');
    await downloaded('ZAstro1.txt');
    await page.waitForSelector('#dayTable');
    await page.screenshot({ path: join(shots, `lang-page-${language}.png`), fullPage: true });
    // Three years at 60° N: twilights that do not start or stop hold the
    // axis to the day and the rows to their scale; the names stay apart.
    const axes = await pictureAxes(page);
    check(JSON.stringify(axes.hours) === JSON.stringify(dayHours) && monthsApart(axes.months) &&
      axes.months.length >= 8 && axes.months.length <= 14,
      `the ${language} picture of three years spans the day and names ${axes.months.length} months apart ` +
      `(${axes.hours.join(', ')}; ${axes.months.map((m) => m.text).join(' ')})`);
    check(axes.limits.length === 10 && Math.max(...axes.limits) <= 30 && axes.beyond > 0,
      `the ${language} picture's rows keep their scale, ${axes.beyond} runs marked beyond (±${axes.limits.join(', ±')})`);
    await (await page.$('#picture')).screenshot({ path: join(shots, `picture-60N-${language}-1280.png`) });
    await page.click('#browserZone');
    await page.waitForFunction(() => document.querySelector('#zone-notes li'));
    await type(page, 'town', 'Barclona');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#town-message').textContent !== '',
      { timeout: 20000 });
    await type(page, 'latitude', '91 0');
    await page.waitForFunction(() => document.querySelector('#latitude-message').textContent !== '');
    // Each text node and worded attribute by its place in the document.
    const texts = await page.evaluate(() => {
      const found = {};
      const path = (node) => {
        const steps = [];
        for (let n = node; n && n !== document.body; n = n.parentNode) {
          steps.push([...n.parentNode.childNodes].indexOf(n));
        }
        return steps.reverse().join('.');
      };
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (!n.parentElement.closest('script, style')) found[path(n)] = n.nodeValue.replace(/\s+/g, ' ').trim();
      }
      for (const e of document.body.querySelectorAll('[aria-label], [title], [placeholder]')) {
        for (const a of ['aria-label', 'title', 'placeholder']) if (e.hasAttribute(a)) found[`${path(e)}@${a}`] = e.getAttribute(a);
      }
      return found;
    });
    return { page, texts };
  }
  const english = await inLanguage('en');
  await english.page.close();
  check(Object.values(english.texts).some((t) => t.startsWith('warning: the device')), 'the English run warns');
  for (const language of ['ca', 'es']) {
    const { page, texts } = await inLanguage(language);
    const left = Object.entries(english.texts).filter(([where, text]) =>
      /[A-Za-z]/.test(words(text)) && !names.has(text) && texts[where] === text).map(([, text]) => text);
    check(left.length === 0, `the page in ${language} leaves no English text (${JSON.stringify(left.slice(0, 8))})`);
    const lang = await page.evaluate(() => document.documentElement.lang);
    check(lang === language, `the page follows the browser's language ${language} (lang="${lang}")`);
    await page.close();
  }
  // The language chosen on the page is kept for the next visit, whatever the browser's.
  {
    const { page } = await inLanguage('ca');
    await page.select('#language', 'es');
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready-milliseconds]');
    const label = await page.$eval('label[for="from"]', (l) => l.textContent);
    check(label === 'Fecha inicial', `the chosen Spanish is kept over the browser's Catalan ("${label}")`);
    await page.evaluate(() => localStorage.removeItem('tavren-language'));
    await page.close();
  }

  // A worker whose module cannot load: the run's failure beside the button,
  // which works again once the module can be had.
  wasmLeft = 1;  // the page's own
  const broken = await openPage(1280);
  await broken.click('#generate');
  await broken.waitForFunction(() => document.querySelector('#generate-message').textContent !== '');
  const failure = await broken.$eval('#generate-message', (m) => m.textContent);
  const enabled = await broken.$eval('#generate', (b) => !b.disabled);
  check(failure.startsWith('The run failed: ') && enabled,
    `a worker that fails says so beside the button and leaves it usable ("${failure}")`);
  wasmLeft = null;
  const again = await generate(broken);
  check(again.bytes !== null && await broken.$eval('#generate-message', (m) => m.textContent === ''),
    'the next click runs in a new worker and downloads the file');
  await broken.close();

  const narrow = await openPage(360);
  await fillForm(narrow, { ...references[0], method: 'precise' });
  await generate(narrow);
  await narrow.waitForSelector('#dayTable');
  const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
  check(overflow <= 360, `the page fits 360 pixels (${overflow} wide)`);
  await narrow.screenshot({ path: join(shots, `page-${browserName}-360.png`), fullPage: true });
  await (await narrow.$('#picture')).screenshot({ path: join(shots, `picture-${browserName}-default-360.png`) });
  clearDownloads();
  await fillForm(narrow, { ...references[0], latitude: '60 0', to: '2031-01-01' });
  await narrow.click('#generate');
  await downloaded('ZAstro1.txt');
  await narrow.waitForFunction(() => document.querySelector('#picture svg')?.getAttribute('aria-label').includes('2027'));
  await (await narrow.$('#picture')).screenshot({ path: join(shots, `picture-${browserName}-60N-360.png`) });

  console.log(`${browserName}: page ready in ${ready.toFixed(0)} ms; from the click to the download, ` +
    Object.entries(timings).map(([method, runs]) => `${method} ${runs[2].toFixed(1)} ms ` +
      `(median of 5, ${runs[0].toFixed(1)} to ${runs[4].toFixed(1)})`).join(', '));
  console.log(`screenshots: ${join(shots, `page-${browserName}-1280.png`)}, ${join(shots, `page-${browserName}-360.png`)}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(downloads, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
