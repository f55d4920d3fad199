// The page's side of the game: what emscripten's runtime asks of the page (the canvas,
// where output goes, how loading goes), the loading line, and window.gameCommand.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");

  function show(text) {
    loading.textContent = text;
    loading.classList.toggle("hidden", text === "");
  }

  // The address's ?store=K=V,K=V and ?frames=N become the game's --store and --frames.
  const params = new URLSearchParams(location.search);
  const args = [];
  for (const pair of (params.get("store") || "").split(",")) if (pair) args.push("--store", pair);
  if (params.get("frames")) args.push("--frames", params.get("frames"));

  // One tab at a time plays the save: each tab has the save in memory of its own and
  // copies it whole to IndexedDB, so a second one would overwrite the first one's progress
  // (the desktop's lock on the save file, which the browser's files cannot give). A tab
  // opened while another plays waits until that one is closed. A game on a given state
  // (?store=) touches no save and needs no turn.
  const holdSaveForThisTab = () => {
    if (params.get("store")) return;
    if (!navigator.locks) return;  // not a secure context: as before, unguarded
    Module.addRunDependency("save-lock");
    let waiting = false;
    const timer = setTimeout(() => {
      waiting = true;
      show("Idle Grove is open in another tab of this browser; close it to play here.");
    }, 1000);
    navigator.locks.request("idle-grove-save", () => {
      clearTimeout(timer);
      if (waiting) show("Loading Idle Grove…");
      Module.removeRunDependency("save-lock");
      return new Promise(() => {});  // held until the tab goes
    });
  };

  window.Module = {
    preRun: [holdSaveForThisTab],
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The runtime's own progress while it fetches the wasm and the data.
    setStatus: (text) => {
      if (text) show(text.replace(/\((\d+)\/(\d+)\)/, (_, a, b) => "(" + Math.round((100 * a) / b) + "%)"));
    },
    // From the game: started (the line goes), or why it could not.
    gameStatus: (ready, text) => {
      window.gameReady = ready;
      show(ready ? "" : text);
      if (ready) canvas.focus();
    },
    onAbort: (what) => show("The game stopped: " + what),
  };

  // The headless protocol against the live game: one command line in, its answer line out.
  window.gameCommand = (line) => {
    if (!window.gameReady) return '{"error":"the game has not started"}';  // as the game words it
    return Module.ccall("gameCommand", "string", ["string"], [String(line)]);
  };

  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    show("The browser took the game's drawing away; reload the page to go on.");
  });

  // No pinch zoom, double-tap zoom or rubber-band scroll on phones that ignore the viewport.
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });
})();
