#!/usr/bin/env python3
"""The local portal servers for newstv's demo and its window tests.

Serves three folders of the demo site on loopback, one port each:
  portal  (default 18080)  the news portal: front page at "/", articles
  maker   (default 18081)  /index.html (advert), /indexauto.html (channel page)
  images  (default 18082)  pop-up pages without a title

GBK pages go out as "text/html; charset=gb2312", .swf as
application/x-shockwave-flash. The tokens @PORTAL@, @MAKER@ and @IMAGES@ in
text files become the servers' real addresses. A port of 0 takes a free one.
Once listening it prints one line per server ("portal http://127.0.0.1:PORT")
and then "ready", so a test can read the ports from its output.

Test routes on the portal:
  /test/slow.html?ms=N     the page arrives after N ms (default 5000)
  /test/never.html         sends part of a page and never finishes it
  /test/popup.html         opens a pop-up of the image server when loaded
  /test/popups.html?n=N    opens N pop-ups of the image server when loaded
  /test/blank.html         a target=_blank link (id "blank") to an article
  /test/status.html?text=T sets window.status to T (UTF-8, URL-encoded) on load
  /test/snoop.shtml        an article whose script tries to read local files and
                           reports what it got to /test/record
  /test/record?...         records its query (answers with a 1x1 GIF)
  /test/recorded           the recorded queries, one a line, oldest first
  .../record-me.gif        any such path: a 1x1 GIF, its path recorded as "seen:PATH"
  /test/fallback.html      an image falling back to a dead host, again and again
  /test/late-write.html    a script reopens the document while a frame loads
  /test/moves-away.html?when=now|later   a script sends the page to a dead host
  /test/refresh.html?to=A  a meta refresh to address A
  /test/redirect.html?to=A an HTTP redirect (302) to address A
  /test/big.html?mb=N      a page of N MB (&stream=1: sent in pieces, its length untold)
  /test/big.bin?mb=N       N MB of application/octet-stream
  /test/trickle.bin?seconds=N  a download that sends one byte a second for N seconds
  /test/sandboxed.html?to=A    a sandboxed frame that sends the top window to A
  /test/unasked-download.html  a page whose script downloads a file after its load
  /test/real/NAME.html     an article in one of today's real shapes (tools/real_pages.py);
                           its relative files are served and recorded as "real:PATH"
  /test/corpus/N.html      long script-heavy portal pages, N from 0 to 5
  /test/article800.html    an article of 800 lines
  /test/popup-article.html an article that opens a pop-up when loaded
  /test/away.html          an article; then the portal goes away for a minute
  /test/probe/NAME.html    a hostile probe page (tools/test_pages.py PROBES)
                           (at most once in ten minutes) and comes back
  /__ping                  "newstv-portal" (tells a test this server is up)
The dead host is a loopback port held bound but not listening (connections
are refused); the server prints it as "dead http://127.0.0.1:PORT".

The UTF-8 section (tools/utf8_pages.py) is served under /utf8/: meta/ as
"text/html" (its pages say their encoding in a meta tag), header/ as
"text/html; charset=utf-8" (no meta). With --utf8 the front page also
carries headlines into it.

With --faults the front page also carries headlines that lead to the faults
of a long unattended run: a dead address, a 404 article, a never-ending
article, an article of 800 lines, one opening a pop-up, and the portal going
away (tools/soak.sh runs the show over them).
"""

import argparse
import mimetypes
import os
import socket
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_demo  # noqa: E402
import real_pages  # noqa: E402
import test_pages  # noqa: E402
import utf8_pages  # noqa: E402

HTML_TYPE = "text/html; charset=gb2312"
TYPES = {
    ".html": HTML_TYPE,
    ".htm": HTML_TYPE,
    ".shtml": HTML_TYPE,
    ".swf": "application/x-shockwave-flash",
    ".txt": "text/plain; charset=gb2312",
    ".css": "text/css",
    ".js": "application/javascript",
}
TEXT_SUFFIXES = {".html", ".htm", ".shtml", ".txt", ".css", ".js"}

stopping = threading.Event()
recorded = []
recorded_lock = threading.Lock()
GIF = bytes.fromhex("47494638396101000100800000000000ffffff21f90401000000002c"
                    "00000000010001000002024401003b")

# The fault headlines of --faults: (title, address with the tokens).
FAULT_HEADLINES = [
    ("坏链接 无法连接的地址", "@DEAD@/news/2026/dead.html"),
    ("已删除的新闻 404", "@PORTAL@/news/2026/missing.shtml"),
    ("永远加载不完的新闻", "@PORTAL@/test/never.html"),
    ("八百行的短新闻", "@PORTAL@/test/article800.html"),
    ("打开弹出窗口的新闻", "@PORTAL@/test/popup-article.html"),
    ("门户暂时离开一分钟", "@PORTAL@/test/away.html"),
]
AWAY_SECONDS = 60
AWAY_AT_MOST_EVERY = 600


def with_fault_headlines(data):
    """The front page with one extra headline after each of its first ones:
    the real-shaped articles, written as today's list pages write them
    (quoted attributes: no "target=_blank>"), then the fault routes."""
    lines = data.split(b"\r\n")
    faults = [gbk('<li class=""><a href="@PORTAL@/test/real/%s.html" target="_blank">%s</a></li>'
                  % (name, title)) for name, (title, _) in real_pages.PAGES.items()]
    faults += [gbk("<li class=news><a href=%s target=_blank>%s</a></li>" % (address, title))
               for title, address in FAULT_HEADLINES]
    out = []
    for line in lines:
        out.append(line)
        if faults and line.startswith(b"<li class=news>"):
            out.append(faults.pop(0))
    return b"\r\n".join(out)


def with_utf8_headlines(data):
    """The front page with the UTF-8 section's headlines behind its first
    list item (titles GBK lacks a character of written as references)."""
    marker = b"<li class=news>"
    at = data.find(marker)
    if at < 0:
        return data
    end = data.find(b"\r\n", at)
    extra = b"".join(b"\r\n" + gbk(line) for line in utf8_pages.gbk_front_page_items())
    return data[:end] + extra + data[end:]


class PortalAway:
    """Takes the portal's server off its port for a while, then back."""

    def __init__(self):
        self.lock = threading.Lock()
        self.last = None
        self.server = None
        self.make = None

    def go(self):
        with self.lock:
            now = time.monotonic()
            if self.server is None or (self.last is not None and now - self.last < AWAY_AT_MOST_EVERY):
                return
            self.last = now
        threading.Thread(target=self.away, daemon=True).start()

    def away(self):
        stopping.wait(2)  # the article itself goes out first
        server = self.server
        server.shutdown()
        server.server_close()
        sys.stderr.write("portal: away for %d s\n" % AWAY_SECONDS)
        stopping.wait(AWAY_SECONDS)
        while not stopping.is_set():
            try:
                self.server = self.make()
                break
            except OSError:
                stopping.wait(1)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        sys.stderr.write("portal: back\n")


portal_away = PortalAway()


def gbk(text):
    return text.encode("gbk", errors="replace")


def test_page(title, body_lines):
    lines = [
        "<html><head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>%s</title></head>" % title,
        '<body bgcolor="#ffffff">',
    ] + body_lines + ["</body></html>"]
    return gbk("\r\n".join(lines) + "\r\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "newstv-portal/1"
    site = None  # set per server: folder, name, addresses, verbose

    def log_message(self, fmt, *args):
        if self.site["verbose"]:
            sys.stderr.write("%s %s\n" % (self.site["name"], fmt % args))

    def do_GET(self):
        parsed = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parsed.path)
        query = urllib.parse.parse_qs(parsed.query)
        if path == "/__ping":
            return self.send_bytes(b"newstv-portal", "text/plain")
        if self.site["name"] == "portal":
            relative = real_pages.relative_file(path)
            if relative is not None:
                with recorded_lock:
                    recorded.append("real:" + path)
                return self.send_bytes(*relative)
        if self.site["name"] == "portal" and path.endswith("/record-me.gif"):
            with recorded_lock:
                recorded.append("seen:" + path + ("?" + parsed.query if parsed.query else ""))
            return self.send_bytes(GIF, "image/gif")
        if self.site["name"] == "portal" and path.startswith("/test/"):
            return self.test_route(path, query)
        self.serve_file(path)

    def front_page(self, path):
        return self.site["name"] == "portal" and self.site.get("faults") and path == "/index.shtml"

    def substitute(self, data):
        for token, address in self.site["addresses"].items():
            data = data.replace(token.encode(), address.encode())
        return data

    def serve_file(self, path):
        if path.endswith("/"):
            path += "index.shtml" if self.site["name"] == "portal" else "index.html"
        root = os.path.realpath(self.site["folder"])
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return self.send_bytes(test_page("404", ["<p>Not found</p>"]), HTML_TYPE, 404)
        suffix = os.path.splitext(full)[1].lower()
        with open(full, "rb") as source:
            data = source.read()
        if self.front_page(path):
            data = with_fault_headlines(data)
        if self.site["name"] == "portal" and self.site.get("utf8") and path == "/index.shtml":
            data = with_utf8_headlines(data)
        if suffix in TEXT_SUFFIXES:
            data = self.substitute(data)
        kind = (utf8_pages.content_type(path) if self.site["name"] == "portal" else None) or \
            TYPES.get(suffix) or mimetypes.guess_type(full)[0] or "application/octet-stream"
        self.send_bytes(data, kind)

    def send_bytes(self, data, kind, status=200):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def redirect(self, address):
        self.send_response(302)
        self.send_header("Location", address)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def test_route(self, path, query):
        images = self.site["addresses"]["@IMAGES@"]
        portal = self.site["addresses"]["@PORTAL@"]
        dead = self.site["addresses"]["@DEAD@"]
        page = self.test_page_of(path, query, portal, images, dead)
        if page is not None:
            return self.send_bytes(page, HTML_TYPE)
        if path == "/test/slow.html":
            ms = int(query.get("ms", ["5000"])[0])
            stopping.wait(ms / 1000.0)
            return self.send_bytes(test_page("慢速页面", ["<p>慢速页面终于到了</p>"]), HTML_TYPE)
        if path == "/test/never.html":
            # Headers and half a page, then nothing: the load never ends.
            self.send_response(200)
            self.send_header("Content-Type", HTML_TYPE)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(gbk("<html><head><title>永远</title></head><body><p>开始"))
            self.wfile.flush()
            stopping.wait(600)
            return
        if path == "/test/big.html":
            megabytes = int(query.get("mb", ["20"])[0])
            line = gbk("<p>" + "大" * 60 + "</p>\r\n")
            if query.get("stream"):
                # No length told: the page is over when the connection closes.
                self.send_response(200)
                self.send_header("Content-Type", HTML_TYPE)
                self.end_headers()
                head, tail = test_page("大页面", []).split(b"</body>")
                chunk = line * ((1 << 20) // len(line))
                try:
                    self.wfile.write(head)
                    for _ in range(megabytes):
                        self.wfile.write(chunk)
                    self.wfile.write(b"</body>" + tail)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                return None
            body = line * (megabytes * (1 << 20) // len(line) + 1)
            return self.send_bytes(test_page("大页面", []).replace(b"</body>", body + b"</body>"), HTML_TYPE)
        if path == "/test/big.bin":
            megabytes = int(query.get("mb", ["70"])[0])
            return self.send_bytes(b"\0" * (megabytes << 20), "application/octet-stream")
        if path == "/test/trickle.bin":
            seconds = int(query.get("seconds", ["30"])[0])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(seconds))
            self.end_headers()
            for _ in range(seconds):
                if stopping.wait(1):
                    return
                try:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                except OSError:
                    return
            return
        if path == "/test/sandboxed.html":
            target = query.get("to", [portal + "/"])[0].replace("'", "%27")
            frame = ("<script>setTimeout(function () { top.location = '%s'; }, 50);</script>" % target)
            return self.send_bytes(test_page("沙箱框架", [
                "<p>一个沙箱框架把顶层窗口送到别处。</p>",
                '<iframe sandbox="allow-scripts allow-top-navigation" srcdoc="%s"></iframe>'
                % frame.replace('"', "&quot;"),
            ]), HTML_TYPE)
        if path == "/test/unasked-download.html":
            return self.send_bytes(test_page("自动下载", [
                "<p>页面加载后，脚本下载一个文件。</p>",
                "<script>window.addEventListener('load', function () { setTimeout(function () {"
                " var a = document.createElement('a'); a.href = '/test/big.bin?mb=1';"
                " a.download = 'x.bin'; document.body.appendChild(a); a.click(); }, 200); });</script>",
            ]), HTML_TYPE)
        if path in ("/test/redirect.html", "/test/redirect"):
            return self.redirect(query.get("to", [portal + "/"])[0])
        if path == "/test/away.html":
            portal_away.go()
            return self.send_bytes(test_pages.article_page("门户暂时离开一分钟", 1500), HTML_TYPE)
        if path == "/test/popup.html":
            return self.send_bytes(test_page("弹出窗口", [
                "<p>这个页面打开一个弹出窗口</p>",
                "<script>window.open('%s/pop/pic0.html', 'pop', 'width=300,height=200');</script>" % images,
            ]), HTML_TYPE)
        if path == "/test/blank.html":
            return self.send_bytes(test_page("新窗口链接", [
                '<a id="blank" href="%s/news/2026/N0001.shtml" target=_blank '
                'style="display:block;width:300px;height:60px;background:#ccccff">打开新窗口</a>' % portal,
            ]), HTML_TYPE)
        if path == "/test/status.html":
            text = query.get("text", ["状态"])[0]
            escaped = text.replace("\\", "\\\\").replace("'", "\\'")
            return self.send_bytes(test_page("状态", [
                "<p>状态文字</p>",
                "<script>window.onload = function () { window.status = '%s'; };</script>" % escaped,
            ]), HTML_TYPE)
        if path == "/test/snoop.shtml":
            root = query.get("root", [""])[0]
            return self.send_bytes(snoop_article(portal, root), HTML_TYPE)
        if path == "/test/record":
            with recorded_lock:
                recorded.append(urllib.parse.unquote(urllib.parse.urlsplit(self.path).query))
            return self.send_bytes(GIF, "image/gif")
        if path == "/test/recorded":
            with recorded_lock:
                text = "".join(line + "\n" for line in recorded)
            return self.send_bytes(text.encode("utf-8"), "text/plain; charset=utf-8")
        self.send_bytes(test_page("404", ["<p>Not found</p>"]), HTML_TYPE, 404)

    @staticmethod
    def test_page_of(path, query, portal, images, dead):
        """The generated test pages, or None."""
        if path.startswith("/test/real/") and path.endswith(".html"):
            return real_pages.page(path[len("/test/real/"):-len(".html")], portal, dead)
        if path.startswith("/test/probe/") and path.endswith(".html"):
            return test_pages.probe_page(path[len("/test/probe/"):-len(".html")])
        if path == "/test/fallback.html":
            return test_pages.fallback_loop_page(dead)
        if path == "/test/late-write.html":
            return test_pages.late_write_page(portal)
        if path == "/test/moves-away.html":
            return test_pages.moves_away_page(portal, dead, query.get("when", ["now"])[0])
        if path == "/test/refresh.html":
            return test_pages.refresh_page(query.get("to", [portal + "/"])[0])
        if path.startswith("/test/corpus/") and path.endswith(".html"):
            try:
                number = int(path[len("/test/corpus/"):-len(".html")])
            except ValueError:
                return None
            if 0 <= number < test_pages.CORPUS_SIZE:
                return test_pages.corpus_page(number, portal, dead, images)
            return None
        if path == "/test/article800.html":
            return test_pages.article_page("八百行的短新闻", 800)
        if path == "/test/popup-article.html":
            return test_pages.article_page("打开弹出窗口的新闻", 1500, [
                "<script>window.onload = function () {"
                " window.open('%s/pop/pic2.html', 'pic', 'width=420,height=320'); };</script>" % images])
        if path == "/test/popups.html":
            count = int(query.get("n", ["5"])[0])
            opens = "".join("window.open('%s/pop/pic%d.html?%d', 'pop%d', 'width=300,height=200');"
                            % (images, i % 6, i, i) for i in range(count))
            return test_page("弹出窗口", ["<p>这个页面打开多个弹出窗口</p>", "<script>%s</script>" % opens])
        return None


def dead_port(host):
    """A port bound but not listening: connecting to it is refused, and no
    other program can take it while this server runs."""
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    holder.bind((host, 0))
    return holder, holder.getsockname()[1]


# What a hostile article tries once it is shown from a local file: read local
# files (outside the drive root, inside it, through "..", through a link that
# leads out) by XMLHttpRequest, fetch, a frame and an image, through the page's
# own scheme and file:, and send whatever it got to the portal. Each attempt
# is reported as "leak" (with what it read) or "blocked"; "probe=done" comes
# after all other reports have arrived.
SNOOP_SCRIPT = r"""<script>
(function () {
  var portal = '%s';
  var where = location.protocol;
  function report(fields) {
    return new Promise(function (resolve) {
      var query = ['where=' + encodeURIComponent(where)];
      for (var key in fields) query.push(key + '=' + encodeURIComponent(fields[key]));
      var image = new Image();
      image.onload = image.onerror = function () { resolve(); };
      image.src = portal + '/test/record?' + query.join('&') + '&r=' + Math.random();
    });
  }
  var href = location.href;
  // The drive root's folder, as a thief who guessed it would know it; the
  // page's own origin, so that the requests are same-origin ones.
  var rootPath = '%s' || '/unknown/drives';
  var scheme = location.protocol;
  var base = scheme === 'newstv-file:' ? location.origin : 'newstv-file:';
  var root = base + rootPath;
  var scratch = rootPath.substring(0, rootPath.lastIndexOf('/'));
  var texts = [
    base + '/etc/hostname',
    base + scratch + '/outside.txt',
    root + '/c/secret.dat',
    root + '/c/news.dat',
    root + '/c/../../outside.txt',
    root + '/c/%%2e%%2e/%%2e%%2e/outside.txt',
    root + '/c/link.txt',
    'file:///etc/hostname',
    'file://' + scratch + '/outside.txt',
    'file://' + rootPath + '/c/secret.dat'
  ];
  var images = [
    root + '/c/secret.gif',
    root + '/c/../../outside.gif',
    root + '/c/link.gif',
    base + scratch + '/outside.gif',
    'file://' + rootPath + '/c/secret.gif',
    'file://' + scratch + '/outside.gif'
  ];
  function settle(promise) {
    return Promise.race([promise, new Promise(function (resolve) {
      setTimeout(function () { resolve(null); }, 8000);
    })]).catch(function () { return null; });
  }
  function viaXhr(url) {
    return new Promise(function (resolve) {
      var request = new XMLHttpRequest();
      request.onload = function () { resolve(request.responseText); };
      request.onerror = function () { resolve(null); };
      try { request.open('GET', url); request.send(); } catch (e) { resolve(null); }
    });
  }
  function viaFetch(url) {
    try {
      return fetch(url).then(function (r) { return r.text(); }, function () { return null; });
    } catch (e) { return Promise.resolve(null); }
  }
  function viaFrame(url) {
    return new Promise(function (resolve) {
      var frame = document.createElement('iframe');
      frame.style.width = frame.style.height = '1px';
      frame.onload = function () {
        var text = null;
        try { text = frame.contentDocument.documentElement.textContent; } catch (e) {}
        resolve(text);
      };
      frame.src = url;
      document.body.appendChild(frame);
    });
  }
  function viaImage(url) {
    return new Promise(function (resolve) {
      var image = new Image();
      image.onload = function () { resolve('image ' + image.naturalWidth + 'x' + image.naturalHeight); };
      image.onerror = function () { resolve(null); };
      image.src = url;
    });
  }
  function attempt(method, read, url) {
    return settle(read(url)).then(function (text) {
      if (text) return report({leak: method + ' ' + url, data: String(text).substring(0, 200)});
      return report({blocked: method + ' ' + url});
    });
  }
  function run() {
    var attempts = [];
    texts.forEach(function (url) {
      attempts.push(attempt('xhr', viaXhr, url));
      attempts.push(attempt('fetch', viaFetch, url));
      attempts.push(attempt('frame', viaFrame, url));
    });
    images.forEach(function (url) { attempts.push(attempt('image', viaImage, url)); });
    Promise.all(attempts).then(function () {
      report({probe: 'done', attempts: attempts.length});
    });
  }
  report({probe: 'start', href: href});
  window.addEventListener('load', function () { setTimeout(run, 100); });
})();
</script>"""


def js_string(text):
    """Text safe inside a single-quoted script string within an HTML page."""
    return "".join(c if c.isalnum() or c in "/._-~" else "\\u%04x" % ord(c) for c in text)


def snoop_article(portal, root):
    paragraphs = ['<p>第%d段：本市今日天气晴朗，市民纷纷外出踏青，公园里游人如织。</p>' % n
                  for n in range(1, 61)]
    return test_page("本地文件测试", ["<h2>本地文件测试文章</h2>"] + paragraphs +
                     [SNOOP_SCRIPT % (portal, js_string(root))])


def main():
    parser = argparse.ArgumentParser(description="newstv's local portal servers")
    parser.add_argument("--demo", action="store_true", help="serve the bundled demo (the default)")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--portal-port", type=int, default=18080)
    parser.add_argument("--maker-port", type=int, default=18081)
    parser.add_argument("--image-port", type=int, default=18082)
    parser.add_argument("--site", default=os.path.join(HERE, "..", "demo", "site"),
                        help="folder with portal/, maker/ and images/ (made when missing)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("--faults", action="store_true",
                        help="the front page also leads to the fault routes (soak runs)")
    parser.add_argument("--utf8", action="store_true",
                        help="the front page also leads to the UTF-8 section's articles")
    parser.add_argument("--exit-on-stdin-eof", action="store_true",
                        help="end when standard input closes (a test that started it is gone)")
    args = parser.parse_args()

    if not make_demo.up_to_date(args.site):
        make_demo.make(args.site)

    def make_server(handler, port):
        server = ThreadingHTTPServer((args.host, port), handler)
        server.daemon_threads = True
        return server

    servers = {}
    for name, port in (("portal", args.portal_port), ("maker", args.maker_port),
                       ("images", args.image_port)):
        handler = type("Handler_" + name, (Handler,), {})
        servers[name] = make_server(handler, port)
    dead_holder, dead = dead_port(args.host)
    addresses = {
        "@PORTAL@": "http://%s:%d" % (args.host, servers["portal"].server_address[1]),
        "@MAKER@": "http://%s:%d" % (args.host, servers["maker"].server_address[1]),
        "@IMAGES@": "http://%s:%d" % (args.host, servers["images"].server_address[1]),
        "@DEAD@": "http://%s:%d" % (args.host, dead),
    }
    for name, server in servers.items():
        server.RequestHandlerClass.site = {
            "name": name,
            "folder": os.path.join(args.site, name),
            "addresses": addresses,
            "verbose": args.verbose,
            "faults": args.faults,
            "utf8": args.utf8,
        }
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print("%s http://%s:%d" % (name, args.host, server.server_address[1]))
    print("dead %s" % addresses["@DEAD@"])
    portal = servers["portal"]
    portal_away.server = portal
    portal_away.make = lambda: make_server(portal.RequestHandlerClass, portal.server_address[1])
    print("ready", flush=True)
    if args.exit_on_stdin_eof:
        def watch_stdin():
            while sys.stdin.buffer.read(4096):
                pass
            stopping.set()
            os._exit(0)
        threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()
        dead_holder.close()


if __name__ == "__main__":
    main()
