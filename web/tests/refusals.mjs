// The page's module under node: every field of the form that can be refused
// is refused beside itself, with the refusal's value (setting, part, reason)
// for the page to word in its language, and what was typed quoted short.
//   node refusals.mjs SITE_FOLDER
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const site = resolve(process.argv[2]);
const require = createRequire(import.meta.url);
const tavren = await require(join(site, 'tavren.js'))({
  wasmBinary: readFileSync(join(site, 'tavren.wasm')),
});

const form = () => ({ ...tavren.form().defaults, sun: true, dst: true, signs: true });
const long = 'x'.repeat(100);
const cases = [
  { name: 'latitude degrees', change: { latitude: '4.5 23' }, field: 'latitude',
    value: ['Latitude', 'Degrees', 'NotWhole'] },
  { name: 'latitude minutes', change: { latitude: '41 60' }, field: 'latitude',
    value: ['Latitude', 'Minutes', 'MinutesBeyond59'],
    message: 'Latitude: minutes run from 0 to 59, not 60' },
  { name: 'latitude past the pole', change: { latitude: '91 0' }, field: 'latitude',
    value: ['Latitude', 'Degrees', 'AngleBeyondLimit'] },
  { name: 'hemisphere', change: { latitudeHemisphere: 'X' }, field: 'latitude',
    value: ['Latitude', 'Whole', 'NotAHemisphere'] },
  { name: 'longitude', change: { longitude: '181 0' }, field: 'longitude',
    value: ['Longitude', 'Degrees', 'AngleBeyondLimit'] },
  { name: 'zone', change: { zone: '15' }, field: 'zone', value: ['Zone', 'Whole', 'ZoneOutsideWorld'] },
  { name: 'zone fraction', change: { zone: '5.5' }, field: 'zone', value: ['Zone', 'Whole', 'NotWhole'] },
  { name: 'starting date', change: { from: 'tomorrow' }, field: 'from',
    value: ['StartDate', 'Whole', 'NotADate'] },
  { name: 'starting date too early', change: { from: '1900-01-01' }, field: 'from',
    value: ['StartDate', 'Whole', 'DateOutsideFile'] },
  { name: 'final date', change: { to: '2025-02-29' }, field: 'to',
    value: ['EndDate', 'Whole', 'NotACalendarDay'] },
  { name: 'a Moon range too long', change: { from: '1911-01-01', to: '2088-01-01' }, field: 'to',
    value: ['EndDate', 'Whole', 'MoonRangeTooLong'] },
  { name: 'first rule', change: { rule0: [4, 6, -1, 2, 3] }, field: 'rule0',
    value: ['Rule1', 'Whole', 'NotARule'] },
  { name: 'second rule', change: { rule1: [4, 6, 9, 24, 2] }, field: 'rule1',
    value: ['Rule2', 'Whole', 'NotARule'] },
  { name: 'a long text, quoted short', change: { latitude: long }, field: 'latitude',
    value: ['Latitude', 'Whole', 'NotAnAngle'], quoted: `"${'x'.repeat(39)}…"` },
  { name: 'an escape sequence, quoted safe', change: { zone: '\u001b]0;x\u0007' }, field: 'zone',
    value: ['Zone', 'Whole', 'NotANumber'], message: 'Time zone: "\\x1b]0;x\\x07" is not a number' },
];

let passed = 0;
let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (ok) passed += 1;
  else failed += 1;
};
check(tavren.check(form()).length === 0, 'the defaults are not refused');
for (const c of cases) {
  const refusals = tavren.check({ ...form(), ...c.change });
  const r = refusals.find((x) => x.field === c.field);
  check(r !== undefined, `${c.name}: refused beside ${c.field} (${JSON.stringify(refusals)})`);
  if (!r) continue;
  check(JSON.stringify([r.setting, r.part, r.reason]) === JSON.stringify(c.value),
    `${c.name}: the refusal's value ${JSON.stringify([r.setting, r.part, r.reason])}`);
  if (c.message) check(r.message === c.message, `${c.name}: "${r.message}"`);
  if (c.quoted) check(r.message.includes(c.quoted), `${c.name}: "${r.message}"`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
