#include "platform/qt/web/web_scripts.h"

#include "platform/qt/web/scroll_page_script.h"

namespace platform::qt::web {

namespace {

QString PageShimScript() {
    static const char* const kScript = R"JS(
(function () {
  var prefix = '%1';
  var parsed = '%2';
  var log = console.log.bind(console);
  var status = '';
  try {
    Object.defineProperty(window, 'status', {
      configurable: true,
      get: function () { return status; },
      set: function (value) { status = String(value); log(prefix + status); }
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
  document.addEventListener('DOMContentLoaded', function () {
    if (window === window.top) log(parsed);
    var body = document.body;
    if (body && String(body.getAttribute('scroll')).toLowerCase() === 'no') {
      document.documentElement.style.overflow = 'hidden';
      body.style.overflow = 'hidden';
    }
  });
})();
)JS";
    return QString::fromUtf8(kScript).arg(kStatusPrefix, kParsedMessage) + ScrollPageScript();
}

}  // namespace

QWebEngineScript PageShim() {
    QWebEngineScript shim;
    shim.setName("newstv-shim");
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(true);
    shim.setSourceCode(PageShimScript());
    return shim;
}

}  // namespace platform::qt::web
