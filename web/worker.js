// Generate runs here, so that the page never freezes during a run.
importScripts('tavren.js');
const ready = TavrenModule();
onmessage = async (event) => {
  const tavren = await ready;
  const started = performance.now();
  const result = tavren.generate(event.data.form);
  result.milliseconds = performance.now() - started;
  result.id = event.data.id;
  postMessage(result);
};
