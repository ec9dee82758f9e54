// Generate runs here, so that the page never freezes during a run. A failure
// (the module not loaded, a run that stopped) is sent back as its message.
importScripts('tavren.js');
const ready = TavrenModule();
ready.catch(() => {});  // told with the run that needs the module
onmessage = async ({ data }) => {
  try {
    const tavren = await ready;
    const started = performance.now();
    const result = tavren.generate(data.form);
    result.milliseconds = performance.now() - started;
    result.id = data.id;
    postMessage(result);
  } catch (error) {
    postMessage({ id: data.id, failure: String(error?.message ?? error) });
  }
};
