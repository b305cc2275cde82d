/*
 * Puts together the JavaScript that is injected into pages and hands it out as a QWebEngineScript.
 * PageShim is the entry: it takes its source from PageShimScript, which fills a template with the
 * console markers and the local scheme and appends the scroll page's own script. The marker
 * functions are public because the reader of the console has to look for the same strings.
 */
#include "platform/qt/web/web_scripts.h"

#include "controls/scroll_page.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/private_markers.h"
#include "platform/qt/web/scroll_page_script.h"

namespace platform::qt::web {

namespace {

QString PageShimScript() {
    // A refused end still becomes the value the page reads back from window.status; it is only
    // kept from the console. A missing or non-numeric delay turns into NaN, which fails ms >= 15
    // and is raised too: 5 and undefined give 15, 40 stays 40.
    static const char* const kScript = R"JS(
(function () {
  var statusMarker = '%1';
  var parsedMarker = '%2';
  var noteMarker = '%3';
  var log = console.log.bind(console);
  var apply = Reflect.apply;
  var doc = document;
  // Decided at creation, before any script of the page runs.
  var top = window === window.top;
  var scrollPage = top && location.protocol === '%4:';
  // The page may replace what it can reach; these are the originals.
  var byId = Document.prototype.getElementById;
  function getter(name) { return Object.getOwnPropertyDescriptor(Element.prototype, name).get; }
  var scrollTop = getter('scrollTop'), clientHeight = getter('clientHeight');
  var scrollHeight = getter('scrollHeight');
  // The end exactly as the scroll script measures it: the layer's view
  // within {end_slack} pixels of its content's end (its box is fixed to its
  // inline height, so the view's height is the one the script reads). Not a
  // pixel earlier: a page's own end would stop the article short.
  function layerAtEnd() {
    var box = apply(byId, doc, ['{layer}']);
    if (!box) return true;
    return apply(scrollTop, box, []) + apply(clientHeight, box, []) >=
        apply(scrollHeight, box, []) - {end_slack};
  }
  var refusedEnd = false;
  var status = '';
  try {
    Object.defineProperty(window, 'status', {
      configurable: false,
      get: function () { return status; },
      set: function (value) {
        status = String(value);
        if (!top) return;
        if (scrollPage && status === '{read_end}' && !layerAtEnd()) {
          if (!refusedEnd) log(noteMarker + 'a {read_end} before the end of the layer was ignored');
          refusedEnd = true;
          return;
        }
        log(statusMarker + status);
      }
    });
  } catch (e) {}
  function floor(original) {
    return function (handler, delay) {
      var args = Array.prototype.slice.call(arguments);
      var ms = Number(delay);
      if (!(ms >= 15)) args[1] = 15;
      return original.apply(window, args);
    };
  }
  window.setTimeout = floor(window.setTimeout);
  window.setInterval = floor(window.setInterval);
  // Pages written for the classic browser switch its scroll bars off with
  // <body scroll="no">; they scroll their own content instead.
  doc.addEventListener('DOMContentLoaded', function () {
    if (top) log(parsedMarker);
    var body = doc.body;
    if (body && String(body.getAttribute('scroll')).toLowerCase() === 'no') {
      doc.documentElement.style.overflow = 'hidden';
      body.style.overflow = 'hidden';
    }
  });
})();
)JS";
    // Fill works on the bare template; arg() with four values then replaces %1 to %4 in one pass,
    // so a percent sign inside a marker is not taken for a place. The scroll script is added last,
    // which leaves its own percent signs untouched.
    return QString::fromStdString(controls::scroll_page::Fill(kScript))
               .arg(StatusMarker(), ParsedMarker(), NoteMarker(),
                    QString::fromLatin1(kLocalScheme)) +
           ScrollPageScript();
}

}  // namespace

const QString& StatusMarker() {
    static const QString marker = PrivateMarker("status");
    return marker;
}

const QString& ParsedMarker() {
    static const QString marker = PrivateMarker("parsed");
    return marker;
}

QWebEngineScript PageShim() {
    QWebEngineScript shim;
    shim.setName("newstv-shim");
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own scripts must see the replaced timers and status property, which an isolated
    // world would hide from them.
    shim.setWorldId(QWebEngineScript::MainWorld);
    // Frames need the timer floor too; the script itself keeps their status silent.
    shim.setRunsOnSubFrames(true);
    shim.setSourceCode(PageShimScript());
    return shim;
}

}  // namespace platform::qt::web
