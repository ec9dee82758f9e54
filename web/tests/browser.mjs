// The page in Debian's headless chromium, used as a user would: the
// reference settings typed in give both reference files byte for byte; an
// impossible latitude is refused beside its field and downloads nothing; the
// device's view of a date shows what `tavren-cli show` prints. Prints the
// page's ready time and its default run, and leaves screenshots at 1280 and
// 360 pixels.
//   node browser.mjs TAVREN_CLI SITE_FOLDER TESTDATA SCREENSHOT_FOLDER
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const [cli, site, testdata, shots] = process.argv.slice(2).map((p) => resolve(p));

// Chromium from CHROMIUM, else the first on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// The site as any static server gives it, on a free local port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), 'tavren-chromium-'));
const downloads = mkdtempSync(join(tmpdir(), 'tavren-downloads-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) ++failures;
}

async function openPage(width) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => check(false, `no error in the page (${e.message})`));
  await page.setViewport({ width, height: 900 });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready-milliseconds]');
  return page;
}

// Types into a field as a user does: select what is there, then type over it.
async function type(page, id, text) {
  await page.click(`#${id}`, { clickCount: 3 });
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
}

function clearDownloads() {
  for (const f of readdirSync(downloads)) rmSync(join(downloads, f), { force: true });
}

async function downloaded(name) {
  const file = join(downloads, name);
  for (let i = 0; i < 100; ++i) {
    if (existsSync(file) && !readdirSync(downloads).some((f) => f.endsWith('.crdownload'))) {
      return readFileSync(file);
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  return null;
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
    clearDownloads();
    await fillForm(page, reference);
    await page.click('#generate');
    const bytes = await downloaded('ZAstro1.txt');
    check(bytes !== null && bytes.equals(readFileSync(join(testdata, reference.file))),
      `the typed settings download ${reference.file} byte for byte`);
    await page.waitForFunction(() => document.querySelector('#picture svg'));
    await (await page.$('#picture')).screenshot({ path: join(shots, `picture-${reference.file.replace(/-.*/, '')}-1280.png`) });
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
  await browser.defaultBrowserContext().overridePermissions(url, ['geolocation']);
  await page.setGeolocation({ latitude: -33.8667, longitude: 151.2 });
  await page.click('#locate');
  await page.waitForFunction(() => document.querySelector('#latitude').value === '33.8667');
  await page.click('#generate');
  check((await downloaded('ZAstro1.txt'))?.equals(readFileSync(join(testdata, references[1].file))),
    `"use my location" at 33.8667 S, 151.2 E gives ${references[1].file}`);

  // The device's view of the south file against tavren-cli show.
  const file = join(downloads, 'ZAstro1.txt');
  await type(page, 'showDate', '2025-07-03');
  await page.click('#show');
  await page.waitForFunction(() => document.querySelector('#day h3')?.textContent.startsWith('2025-07-03'));
  const shown = await page.$$eval('#dayTable tbody tr', (rows) =>
    rows.map((r) => [...r.cells].map((c) => c.textContent).filter((t, i, all) => t !== '' || i < all.length - 1)));
  // The page's exact times are the reference method's, whose files it writes.
  const printed = execFileSync(cli, ['show', file, '--date', '2025-07-03', '--latitude', '33 52 S',
    '--longitude', '151 12 E', '--method', 'reference'], { encoding: 'utf8' });
  const lines = printed.split('\n');
  const head = lines.findIndex((l) => /^ +device +exact +min$/.test(l));
  const table = lines.slice(head + 1, head + 14).map((l) => l.trim().split(/ {2,}/));
  const same = table.length === 13 && JSON.stringify(shown) === JSON.stringify(table);
  check(same, "the device's view of 2025-07-03 shows tavren-cli show's times" +
    (same ? '' : `\n  page: ${JSON.stringify(shown)}\n  show: ${JSON.stringify(table)}`));
  const said = await page.$$eval('#day > h3, #day > p', (all) => all.map((e) => e.textContent));
  check(lines.slice(head - 3, head).join('\n') === [said[0], ...said.slice(1).map((l) => `  ${l}`)].join('\n'),
    `the day's title, clock and sign are show's (${said.join('; ')})`);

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

  // The default run inside the page, as the worker measures it.
  const runs = [];
  for (let i = 0; i < 5; ++i) {
    clearDownloads();
    await page.click('#generate');
    await downloaded('ZAstro1.txt');
    runs.push(Number(await page.$eval('body', (b) => b.dataset.runMilliseconds)));
  }
  runs.sort((a, b) => a - b);
  await page.screenshot({ path: join(shots, 'page-1280.png'), fullPage: true });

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
  const kolkata = await browser.newPage();
  await kolkata.emulateTimezone('Asia/Kolkata');
  await kolkata.goto(url, { waitUntil: 'load' });
  await kolkata.waitForSelector('body[data-ready-milliseconds]');
  await kolkata.click('#browserZone');
  await kolkata.waitForFunction(() => document.querySelector('#zone-message').textContent !== '');
  const refused = await kolkata.$eval('#zone-message', (m) => m.textContent);
  // Chromium may name the zone by its older link, Asia/Calcutta.
  check(/^Browser zone: Asia\/(Kolkata|Calcutta): the standard offset \+05:30 is not a whole number of hours, which the file's zone cannot hold$/.test(refused),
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
    const page = await browser.newPage();
    page.on('pageerror', (e) => check(false, `no error in the ${language} page (${e.message})`));
    await page.evaluateOnNewDocument((tag) => {
      Object.defineProperty(navigator, 'languages', { get: () => [tag] });
      Object.defineProperty(navigator, 'language', { get: () => tag });
    }, language === 'en' ? 'en-US' : `${language}-ES`);
    await page.setViewport({ width: 1280, height: 900 });
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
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

  const narrow = await openPage(360);
  clearDownloads();
  await fillForm(narrow, references[0]);
  await narrow.click('#generate');
  await downloaded('ZAstro1.txt');
  await narrow.waitForSelector('#dayTable');
  const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
  check(overflow <= 360, `the page fits 360 pixels (${overflow} wide)`);
  await narrow.screenshot({ path: join(shots, 'page-360.png'), fullPage: true });
  await (await narrow.$('#picture')).screenshot({ path: join(shots, 'picture-default-360.png') });
  clearDownloads();
  await fillForm(narrow, { ...references[0], latitude: '60 0', to: '2031-01-01' });
  await narrow.click('#generate');
  await downloaded('ZAstro1.txt');
  await narrow.waitForFunction(() => document.querySelector('#picture svg')?.getAttribute('aria-label').includes('2027'));
  await (await narrow.$('#picture')).screenshot({ path: join(shots, 'picture-60N-360.png') });

  console.log(`page ready in ${ready.toFixed(0)} ms; the default run in the page takes ` +
    `${runs[2].toFixed(1)} ms (median of 5, ${runs[0].toFixed(1)} to ${runs[4].toFixed(1)})`);
  console.log(`screenshots: ${join(shots, 'page-1280.png')}, ${join(shots, 'page-360.png')}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(downloads, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
