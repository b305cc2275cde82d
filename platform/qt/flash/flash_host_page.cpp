/*
 * Supplies the whole player page as one string, with two scripts around the loading of ruffle.js.
 * The first must run before it, so that the settings, the replaced fetch and the timer-driven
 * frames are in place when the engine starts. The second creates the player, loads the blank
 * movie, reports ready and offers load, clear, play and pause on window.newstv. Control comes in
 * through those functions, and results go out as console lines, whose prefix sets them apart from
 * other console output.
 */
#include "platform/qt/flash/flash_host_page.h"

namespace platform::qt::flash {

// The page keeps the player's stored settings (no play on load, loop, exact
// fit, high quality) and reports back through console lines:
//   ready          Ruffle's engine is loaded (a blank movie forces it at start)
//   frame:<g>:<n>:<t>  movie <g> shows frame <n> (the fscommand put in front
//                  of it) at <t>, milliseconds since the epoch
//   loaded:<g>     movie <g> is in the player
//   error:<g>:<m>  movie <g> could not be loaded
// Qt 6.4's fetch() does not read local files, so file: addresses go through
// XMLHttpRequest; every other request is refused by the player's interceptor.
QString FlashHostPage() {
    // Loading is asynchronous, so generation names the movie asked for last and shown the one in
    // place. If load(2) comes while load(1) is pending, generation is 2; when 1 finishes, 1 !== 2
    // and it ends without a report. Meanwhile shown is 0, so frame commands are dropped, and play
    // or pause only sets wantPlaying, which apply carries out once the movie is in. Frame 7 of
    // movie 2 then goes out as frame:2:7: and the time. The file reader answers with status 200
    // itself, as a file request has status 0, which Response rejects.
    return QStringLiteral(R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>
html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: #000; }
ruffle-player, ruffle-object, #player { display: block; width: 100%; height: 100%; }
</style>
<script>
(function () {
  // A hidden player goes on playing (the channel's cycle runs on in it while
  // a RealMedia clip is shown): the page always counts as visible, and frames
  // are driven by a timer, which keeps running in a hidden view, instead of
  // animation frames, which stop there.
  Object.defineProperty(document, "hidden", { get: function () { return false; } });
  Object.defineProperty(document, "visibilityState", { get: function () { return "visible"; } });
  document.addEventListener("visibilitychange", function (e) { e.stopImmediatePropagation(); }, true);
  window.requestAnimationFrame = function (callback) {
    return window.setTimeout(function () { callback(performance.now()); }, 1000 / 60);
  };
  window.cancelAnimationFrame = function (id) { window.clearTimeout(id); };

  const nativeFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const address = typeof input === "string" ? input : (input && input.url) || String(input);
    const url = new URL(address, document.baseURI);
    if (url.protocol !== "file:") return nativeFetch(input, init);
    return new Promise(function (resolve, reject) {
      const request = new XMLHttpRequest();
      request.open("GET", url.href);
      request.responseType = "arraybuffer";
      request.onload = function () {
        const type = url.pathname.endsWith(".wasm") ? "application/wasm"
                   : url.pathname.endsWith(".js") ? "text/javascript"
                   : "application/x-shockwave-flash";
        resolve(new Response(request.response, { status: 200, headers: { "Content-Type": type } }));
      };
      request.onerror = function () { reject(new TypeError("cannot read " + url.href)); };
      request.send();
    });
  };

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    autoplay: "off",
    unmuteOverlay: "hidden",
    splashScreen: false,
    preloader: false,
    letterbox: "off",
    scale: "exactFit",
    forceScale: true,
    quality: "high",
    wmode: "window",
    menu: true,
    contextMenu: "on",
    allowScriptAccess: true,
    allowNetworking: "all",
    openUrlMode: "deny",
    showSwfDownload: false,
    warnOnUnsupportedContent: false,
    preferredRenderer: "canvas",
    logLevel: "error",
    polyfills: false,
  };
})();
</script>
<script src="ruffle.js"></script>
</head><body>
<script>
(function () {
  function report(line) { console.log("\u0001newstv-flash:" + line); }
  // A movie of one empty frame: loading it brings Ruffle's engine in at start.
  const blank = new Uint8Array([0x46, 0x57, 0x53, 0x06, 0x11, 0, 0, 0, 0x00, 0x00, 0x0C,
                                0x01, 0x00, 0x40, 0x00, 0x00, 0x00]);
  let player = null;
  let generation = 0;   // the movie asked for last
  let shown = 0;        // the movie in the player (0: none of ours)
  let wantPlaying = false;

  function apply() {
    if (!shown) return;
    if (wantPlaying) player.ruffle().resume(); else player.ruffle().suspend();
  }

  window.newstv = {
    load: async function (g, url) {
      generation = g;
      shown = 0;
      try {
        await player.ruffle().load({ url: url });
        if (generation !== g) return;
        shown = g;
        apply();
        report("loaded:" + g);
      } catch (e) {
        if (generation === g) report("error:" + g + ":" + e);
      }
    },
    clear: async function (g) {
      generation = g;
      shown = 0;
      try { await player.ruffle().load({ data: blank }); player.ruffle().suspend(); } catch (e) {}
    },
    play: function () { wantPlaying = true; apply(); },
    pause: function () { wantPlaying = false; apply(); },
  };

  async function start() {
    player = window.RufflePlayer.newest().createPlayer();
    player.id = "player";
    document.body.appendChild(player);
    player.ruffle().addFSCommandHandler(function (command, args) {
      if (command === "frame" && shown) report("frame:" + shown + ":" + args + ":" + Date.now());
    });
    try { await player.ruffle().load({ data: blank }); player.ruffle().suspend(); }
    catch (e) { report("error:0:" + e); }
    report("ready");
  }
  start();
})();
</script>
</body></html>
)html");
}

}  // namespace platform::qt::flash
