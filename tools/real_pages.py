"""Article pages in the shapes today's portals serve, for tools/portal_server.py
(/test/real/NAME.html). Each reproduces one way a real page differs from the
tidy demo: a bare body tag before a frame or a comment, a script writing
into the document after the load, a load event that never comes, a page
that replaces window.onload, a doctype (after a comment), style sheets that
pad or resize every div, relative pictures, CSS resets, sticky headers and
fixed overlays, lazy pictures, a body that grows while it is read. Every
page is GBK text of a few screens; its end is marked by <p id="end">.

Requests for the relative files of /test/real/ pages (img/, ../css/, /js/)
are answered and recorded by the server (/test/recorded).
"""

import random

import make_demo

# name -> (title, what it shows)
PAGES = {
    "bare-iframe": ("裸标签后的框架", "a bare <body> followed by an iframe"),
    "bare-comment": ("裸标签后的注释", "a bare <BODY> followed by a comment"),
    "bare-spaced": ("带空格的裸标签", "<body > straight into a paragraph"),
    "late-write": ("加载后写入文档", "document.write from a timer after the load"),
    "no-load": ("加载事件不来", "a frame that never finishes: no load event"),
    "onload-replaced": ("替换了加载处理", "window.onload replaced by the page"),
    "doctype-comment": ("注释后的文档类型", "a comment, then <!DOCTYPE html>: standards mode"),
    "padded-divs": ("带边距的区块", "div { padding; border } from the page's style sheet"),
    "box-rules": ("盒子规则", "box-sizing, height and min-height rules for every div"),
    "relative": ("相对地址的图片", "relative pictures, style sheet and script"),
    "css-reset": ("样式重置", "an XHTML doctype and a CSS reset with a full-height body"),
    "sticky-fixed": ("固定的页头和浮层", "a sticky header and a fixed overlay"),
    "lazy-images": ("延迟加载的图片", "loading=lazy and data-src pictures"),
    "growing": ("边读边长的正文", "a body that grows while it scrolls"),
}

GIF = bytes.fromhex("47494638396101000100800000000000ffffff21f90401000000002c"
                    "00000000010001000002024401003b")


def gbk(text):
    return text.encode("gbk", errors="replace")


def paragraphs(rng, count):
    return ["<p>　　%s</p>" % "".join(rng.choice(make_demo.SENTENCES) for _ in range(rng.randint(2, 4)))
            for _ in range(count)]


def head_of(title, extra=()):
    return ['<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
            "<title>%s</title>" % title] + list(extra)


def compose(prologue, head, body_tag, body):
    lines = prologue + ["<html>", "<head>"] + head + ["</head>", body_tag] + body + ["</body>", "</html>"]
    return gbk("\r\n".join(lines) + "\r\n")


def page(name, portal, dead):
    """The bytes of the page called name, or None."""
    if name not in PAGES:
        return None
    title, _ = PAGES[name]
    rng = random.Random(name)
    text = paragraphs(rng, 14)
    heading = ['<div class="title"><h1>%s</h1></div>' % title]
    end = ['<p id="end">正文结束</p>']
    prologue, head, body_tag = [], head_of(title), '<body class="article">'
    body = heading + text + end

    if name == "bare-iframe":
        body_tag = "<body>"
        body = ['<iframe src="%s/test/slow.html?ms=1500" width="468" height="60" frameborder="0"></iframe>'
                % portal] + body
    elif name == "bare-comment":
        body_tag = "<BODY>"
        body = ["<!--top-->", '<div id="top"><a href="%s/">首页</a></div>' % portal] + body
    elif name == "bare-spaced":
        body_tag = "<body >"
        body = ["<p>第一段紧跟在正文标签后面。</p>"] + body
    elif name == "late-write":
        body_tag = "<body>"
        body = body + ["<script>window.addEventListener('load', function () {"
                       " setTimeout(function () { document.write('<div id=\"ad\">迟到的广告</div>');"
                       " document.close(); }, 1500); });</script>"]
    elif name == "no-load":
        # A player's frame whose resources never finish: no load event.
        body = heading + ['<iframe src="%s/test/never.html" width="1" height="1" frameborder="0"></iframe>'
                          % portal] + text + end
    elif name == "onload-replaced":
        body_tag = "<body>"
        body = body + ["<script>window.onload = function () { document.title = '%s（已加载）'; };</script>"
                       % title]
    elif name == "doctype-comment":
        prologue = ["<!-- saved from url=(0040)%s/news/ -->" % portal,
                    "<!DOCTYPE html>"]
        body_tag = '<body class="news-detail">'
    elif name == "padded-divs":
        head += ["<style>div { padding: 24px; border: 4px solid #dddddd; margin: 8px 0; }</style>"]
        body_tag = "<body>"
    elif name == "box-rules":
        prologue = ["<!DOCTYPE html>"]
        head += ["<style>*, *:before, *:after { box-sizing: border-box; }"
                 " div { height: auto !important; min-height: 600px; padding: 12px !important;"
                 " overflow: visible !important; }</style>"]
    elif name == "relative":
        head += ['<link rel="stylesheet" href="../css/article.css">',
                 '<script src="/js/article.js"></script>']
        body = heading + ['<img id="photo" src="img/photo.gif" width="320" height="200" alt="图片">'] + \
            text + ['<img src="./img/second.gif?v=2" width="320" height="40">'] + end
    elif name == "css-reset":
        prologue = ['<?xml version="1.0" encoding="gb2312"?>',
                    '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" '
                    '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">']
        head += ["<style>html, body, div, p, h1, ul, li { margin: 0; padding: 0; border: 0; }"
                 " html, body { height: 100%; overflow-x: hidden; } ul { list-style: none; }"
                 " body { font: 14px/1.8 sans-serif; }</style>"]
    elif name == "sticky-fixed":
        prologue = ["<!DOCTYPE html>"]
        head += ["<style>.header { position: sticky; top: 0; background: #c00; color: #fff; height: 40px; }"
                 " .cookie { position: fixed; left: 0; right: 0; bottom: 0; height: 50px;"
                 " background: rgba(0,0,0,.7); color: #fff; z-index: 999; }</style>"]
        body_tag = "<body>"
        body = ['<div class="header">江城新闻网</div>'] + body + \
            ['<div class="cookie">本网站使用 Cookie，继续浏览即表示同意。</div>']
    elif name == "lazy-images":
        prologue = ["<!DOCTYPE html>"]
        body = heading
        for i, paragraph in enumerate(text):
            body.append(paragraph)
            if i % 4 == 1:
                body.append('<img loading="lazy" src="%s/pics/lazy%d.jpg" width="300" height="150">' % (dead, i))
            if i % 4 == 3:
                body.append('<img class="lazy" data-src="%s/pics/data%d.jpg" width="300" height="150">' % (dead, i))
        body += end + ["<script>var seen = new IntersectionObserver(function (entries) {"
                       " entries.forEach(function (e) { if (e.isIntersecting) {"
                       " e.target.src = e.target.dataset.src; seen.unobserve(e.target); } }); });"
                       " document.querySelectorAll('img.lazy').forEach(function (img) { seen.observe(img); });"
                       "</script>"]
    elif name == "growing":
        body_tag = "<body>"
        more = paragraphs(rng, 8)
        body = heading + text[:6] + ['<div id="more"></div>'] + end + [
            "<script>var more = %s; var at = 0;"
            " var grow = setInterval(function () { if (at >= more.length) { clearInterval(grow); return; }"
            " var p = document.createElement('p'); p.innerHTML = more[at++];"
            " document.getElementById('more').appendChild(p); }, 700);</script>"
            % ("[" + ",".join("'%s'" % p[3:-4] for p in more) + "]")]
    return compose(prologue, head, body_tag, body)


def relative_file(path):
    """(bytes, type) of a relative file of the /test/real/ pages, or None."""
    if path.startswith("/test/real/img/") and path.endswith(".gif"):
        return GIF, "image/gif"
    if path == "/test/css/article.css":
        return b"#photo { border: 3px solid #cc0000; }\n", "text/css"
    if path == "/js/article.js":
        return b"var articleScriptLoaded = true;\n", "application/javascript"
    return None
