// The page's module under node against the native program: for random valid
// settings, by each method, the same file byte for byte, the same budget line
// and the same warnings.
//   node identity.mjs TAVREN_CLI SITE_FOLDER [COUNT] [SEED]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [cliArgument, siteArgument, countText = '300', seedText = String(Date.now() % 100000)] =
  process.argv.slice(2);
const cli = resolve(cliArgument);
const site = resolve(siteArgument);
const require = createRequire(import.meta.url);
const tavren = await require(join(site, 'tavren.js'))({
  wasmBinary: readFileSync(join(site, 'tavren.wasm')),
});

// mulberry32: a small seeded generator, so that a failing seed can be rerun.
let state = Number(seedText) >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const between = (low, high) => low + Math.floor(random() * (high - low + 1));
const pad = (n, width = 2) => String(n).padStart(width, '0');
const iso = (date) => date.toISOString().slice(0, 10);

// Any place, zone and rules; dates from 1911 to 2088 and ranges mostly within
// three years, now and then a long one.
function randomSettings() {
  const start = new Date(Date.UTC(between(1911, 2087), between(0, 11), between(1, 28)));
  const days = random() < 0.05 ? between(0, 20000) : between(-10, 1100);
  const end = new Date(Math.min(start.getTime() + days * 86400000, Date.UTC(2089, 8, 16)));
  const rule = () => [between(0, 4), between(0, 6), between(0, 11), between(0, 23), between(0, 23)];
  const latitude = between(0, 90);
  const longitude = between(0, 180);
  return {
    latitude: `${latitude} ${latitude === 90 ? 0 : between(0, 59)}`,
    latitudeHemisphere: random() < 0.5 ? 'N' : 'S',
    longitude: `${longitude} ${longitude === 180 ? 0 : between(0, 59)}`,
    longitudeHemisphere: random() < 0.5 ? 'E' : 'W',
    zone: String(between(-12, 14)),
    from: iso(start),
    to: iso(end),
    rule0: rule(),
    rule1: rule(),
    moon: random() < 0.8,
    sun: random() < 0.9,
    dst: random() < 0.9,
    signs: random() < 0.9,
  };
}

function nativeRun(s, output) {
  const ruleText = (positions) => tavren.ruleText(positions);
  const args = ['generate', '--method', s.method, '--latitude', `${s.latitude} ${s.latitudeHemisphere}`,
    '--longitude', `${s.longitude} ${s.longitudeHemisphere}`, '--zone', s.zone, '--from', s.from,
    '--to', s.to, '--dst1', ruleText(s.rule0), '--dst2', ruleText(s.rule1), '--output', output];
  if (!s.moon) args.push('--no-moon');
  if (!s.sun) args.push('--no-sun');
  if (!s.dst) args.push('--no-dst');
  if (!s.signs) args.push('--no-signs');
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  if (run.status !== 0) return { refused: run.stderr.trim() };
  // stderr: "tavren-cli: warning: ..." and the sign search's notes.
  // The remedy the command line names for a reference file's sun times is its
  // own option, which the page (the reference method alone) does not offer.
  const told = run.stderr.split('\n').filter(Boolean).map((l) => l.replace(/^tavren-cli: /, '')
    .replace(/; --method precise reads them within .*$/, ''));
  return {
    bytes: readFileSync(output, 'latin1'),
    budget: run.stdout.split('\n')[1] ?? '',
    told: told.join('\n'),
  };
}

const folder = mkdtempSync(join(tmpdir(), 'tavren-identity-'));
const count = Number(countText);
const methods = ['reference', 'precise'];
const agreed = Object.fromEntries(methods.map((m) => [m, 0]));
const bothRefused = Object.fromEntries(methods.map((m) => [m, 0]));
let failures = 0;

// One run of the module and one of the native program; a difference is told
// and counted.
function compare(s, output) {
  const web = tavren.generate(s);
  const native = nativeRun(s, output);
  if (web.refusals.length) {
    // A run the native program cannot finish either (a Moon time that does
    // not settle near the pole) must fail in the same words.
    const refused = web.refusals.map((r) => r.message).join('; ');
    if (native.refused === `tavren-cli: ${refused}`) return 'refused';
    return `the module refused: ${refused}; native: ${native.refused ?? 'wrote'}`;
  }
  if (native.refused) return `the native program refused: ${native.refused}`;
  if (native.bytes !== web.bytes) {
    let at = 0;
    while (native.bytes[at] === web.bytes[at]) ++at;
    const line = native.bytes.slice(0, at).split('\n').length;
    return `the files differ from byte ${at} (line ${line})`;
  }
  if (native.budget !== web.budget) return `budget "${web.budget}", native "${native.budget}"`;
  const told = [...web.notes, ...web.warnings.map((w) => `warning: ${w}`)].join('\n');
  if (native.told !== told) return `told\n${told}\nnative\n${native.told}`;
  return 'agreed';
}

try {
  for (let i = 0; i < count; ++i) {
    const settings = randomSettings();
    for (const method of methods) {
      const s = { ...settings, method };
      const outcome = compare(s, join(folder, `${i}-${method}.txt`));
      if (outcome === 'agreed') ++agreed[method];
      else if (outcome === 'refused') ++bothRefused[method];
      else {
        console.error(`case ${i} (seed ${seedText}): ${JSON.stringify(s)}: ${outcome}`);
        ++failures;
      }
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
for (const method of methods) {
  console.log(`${method}: ${agreed[method] + bothRefused[method]} of ${count} random settings agree with ` +
    `the native program (${bothRefused[method]} refused by both in the same words; seed ${seedText})`);
}
process.exit(failures ? 1 : 0);
