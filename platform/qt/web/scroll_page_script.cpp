/*
 * Builds the JavaScript that keeps a local article page scrolling, and the marker by which its
 * console notes are told from the page's own messages. The script text is a template: names in
 * braces are filled in first, then the numbered places take the scheme, the marker and the waiting
 * time. In the page, the write guards go up at once, the layer is fixed and scrollStart wrapped
 * when the parse ends, and two timers, one after the parse and one after the load event, start the
 * scroll if nothing else has.
 */
#include "platform/qt/web/scroll_page_script.h"

#include "controls/scroll_page.h"
#include "platform/qt/web/local_pages.h"
#include "platform/qt/web/private_markers.h"

namespace platform::qt::web {

// Made on the first call and the same for the rest of the process: the script carries a copy of
// this text, so whoever reads the console messages must compare with this very value.
const QString& NoteMarker() {
    static const QString marker = PrivateMarker("note");
    return marker;
}

QString ScrollPageScript() {
    // Must run before the page's own scripts, since it keeps console.log, Reflect.apply and the
    // document getters before the page can replace them. The wrapper around scrollStart sets
    // started whoever calls it, so the timers cannot begin a second chain. A document.write from a
    // timer during the parse finds no currentScript and is ignored, though readyState is still
    // 'loading'.
    static const char* const kScript = R"JS(
(function () {
  if (window !== window.top || location.protocol !== '%1:') return;
  var log = console.log.bind(console);
  var marker = '%2';
  var noted = {};
  function note(kind, text) {
    if (noted[kind]) return;
    noted[kind] = true;
    log(marker + text);
  }

  // Writes that would reopen the document: after the parse, or from a timer
  // or an event while it is still parsed. A script the parser runs writes
  // into the page as it always did.
  var doc = document;
  var apply = Reflect.apply;
  // Fixed in place: the page can neither delete nor replace the guard, on
  // the document or on its prototype (a call through the prototype with
  // another document goes on as it always did).
  var fixed = {configurable: false, writable: false, enumerable: false};
  function getter(name) { return Object.getOwnPropertyDescriptor(Document.prototype, name).get; }
  var readyState = getter('readyState'), currentScript = getter('currentScript');
  function guard(name) {
    var original = Document.prototype[name];
    function guarded() {
      if (apply(readyState, doc, []) === 'loading' && apply(currentScript, doc, [])) {
        return apply(original, doc, arguments);
      }
      note(name, 'a late document.' + name + ' of the page was ignored (it would replace the page)');
      return name === 'open' ? doc : undefined;
    }
    try {
      Object.defineProperty(Document.prototype, name, Object.assign({
        value: function () {
          return this === doc ? apply(guarded, doc, arguments) : apply(original, this, arguments);
        }
      }, fixed));
      Object.defineProperty(doc, name, Object.assign({value: guarded}, fixed));
    } catch (e) {}
  }
  guard('write');
  guard('writeln');
  guard('open');

  var started = false;
  function layer() { return doc.getElementById('{layer}'); }
  function isScrollPage() { return typeof window.scrollStart === 'function' && !!layer(); }
  function start(why) {
    if (started || !isScrollPage()) return;
    note('start', 'scroll started by the browser: ' + why);
    // The body's own handler, should the load event still come, would start
    // a second chain at twice the pace.
    if (String(window.onload).indexOf('scrollStart') >= 0) window.onload = null;
    window.scrollStart(layer(), 2);
  }

  // The pixel lengths and the box the layer's inline style means in the
  // classic mode; important, so no style sheet of the article outranks them.
  function fixLayer() {
    var box = layer();
    if (!box) return;
    var set = function (element, values) {
      for (var key in values) element.style.setProperty(key, values[key], 'important');
    };
    var plain = {
      'display': 'block', 'min-height': '0px', 'max-height': 'none', 'min-width': '0px',
      'max-width': 'none', 'padding': '0px', 'border-width': '0px', 'border-style': 'none',
      'box-sizing': 'content-box', 'left': '0px', 'top': '0px'
    };
    set(box, plain);
    set(box, {'width': '{layer_width}px', 'height': '{layer_height}px', 'overflow': 'hidden'});
    var stop = doc.getElementById('{stop_cell}');
    var bar = stop && stop.closest('table') && stop.closest('table').parentElement;
    if (bar && bar.tagName === 'DIV') {
      set(bar, plain);
      set(bar, {'width': '{bar_width}px', 'height': '{bar_height}px'});
      // The classic mode drops a cell's first and last margins: the
      // paragraphs of the cells would make the bar three times as tall.
      var cells = bar.querySelectorAll('td > p');
      for (var i = 0; i < cells.length; ++i) set(cells[i], {'margin': '0px'});
    }
  }

  doc.addEventListener('DOMContentLoaded', function () {
    if (!isScrollPage()) return;
    fixLayer();
    var original = window.scrollStart;
    window.scrollStart = function () {
      started = true;
      return original.apply(this, arguments);
    };
    setTimeout(function () {
      start('no load event within %3 s of the parse');
    }, %4);
  });
  // Runs before the body's own onload (registered earlier), so the check
  // comes after it.
  window.addEventListener('load', function () {
    setTimeout(function () { start('the page replaced the load handler'); }, 0);
  });
})();
)JS";
    // Fill works on the raw template, so the numbered places must survive it. The four values go
    // in with one arg call, which does not search inserted text for further places. The marker
    // lands between single quotes in the script, so it must hold no quote or backslash. The wait
    // of 3000 ms appears as 3 in the note and as 3000 in setTimeout; the division drops fractions,
    // so 3500 would also read as 3.
    return QString::fromStdString(controls::scroll_page::Fill(kScript))
        .arg(QString::fromLatin1(kLocalScheme), NoteMarker(),
             QString::number(kScrollStartWaitMs / 1000), QString::number(kScrollStartWaitMs));
}

}  // namespace platform::qt::web
