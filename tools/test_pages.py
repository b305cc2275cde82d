"""Test pages of tools/portal_server.py: pages shaped like real portals' that
keep a browser from ever finishing its load, long script-heavy pages, and the
fault articles of the soak run. Every page is GBK text; addresses are given
in full ("http://127.0.0.1:PORT").

  fallback_loop_page   an image whose error handler points it at a fallback
                       picture on an unreachable host, again and again
  late_write_page      a script writes into the document from a timer while a
                       slow frame is still loading: the document is reopened
  moves_away_page      a script sends the page to an unreachable address
  corpus_page          thousands of lines, dozens of scripts and frames, ads
                       written late, dead hosts (one of several shapes)
  article_page         an article of a given number of lines
"""

import random

import make_demo


def gbk(text):
    return text.encode("gbk", errors="replace")


def page(title, head_lines, body_lines, body_tag='<body bgcolor="#ffffff">'):
    lines = [
        "<html><head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>%s</title>" % title,
    ] + head_lines + ["</head>", body_tag] + body_lines + ["</body></html>"]
    return gbk("\r\n".join(lines) + "\r\n")


def paragraphs(rng, count):
    lines = []
    for _ in range(count):
        lines.append("<p>")
        lines.append("　　" + "".join(rng.choice(make_demo.SENTENCES) for _ in range(rng.randint(2, 4))))
        lines.append("</p>")
    return lines


def fallback_loop_page(dead):
    rng = random.Random(1)
    return page("图片新闻 备用图片", [], [
        "<p>这张图片在一个无法连接的主机上，它的备用图片也在那里。</p>",
        '<img id="logo" width="120" height="60" src="%s/img/logo.gif" '
        "onerror=\"this.src='%s/img/fallback.gif?' + Math.random()\">" % (dead, dead),
    ] + paragraphs(rng, 30) + ['<p id="end">正文结束</p>'])


def late_write_page(portal):
    rng = random.Random(2)
    return page("广告 迟到的写入", [], [
        "<p>页面的一个框架还在加载时，广告脚本从定时器里写入文档。</p>",
        '<iframe src="%s/test/slow.html?ms=8000" width="300" height="80"></iframe>' % portal,
    ] + paragraphs(rng, 30) + [
        '<p id="end">正文结束</p>',
        "<script>setTimeout(function () {"
        " document.write('<div id=\"ad\">迟到的广告</div>'); }, 400);</script>",
    ])


def moves_away_page(portal, dead, when):
    """Sends itself to a dead host while parsing ("now"), or from a timer
    while a slow picture still loads ("later")."""
    rng = random.Random(3)
    if when == "now":
        script = "<script>location.href = '%s/moved/here.html';</script>" % dead
    else:
        script = ('<img src="%s/test/slow.html?ms=4000" width="10" height="10">'
                  "<script>setTimeout(function () {"
                  " location.href = '%s/moved/here.html'; }, 300);</script>" % (portal, dead))
    return page("页面已迁移", [], ["<p>本页已迁移到新的地址。</p>", script] + paragraphs(rng, 20))


def refresh_page(target):
    return page("正在跳转", ['<meta http-equiv="refresh" content="1; url=%s">' % target],
                ["<p>一秒后跳转到新的地址。</p>"])


CORPUS_SIZE = 6


def corpus_page(number, portal, dead, images):
    """A long portal page, one of CORPUS_SIZE shapes, each with the causes of
    an endless load mixed into ordinary content."""
    rng = random.Random(100 + number)
    title = make_demo.HEADLINES[number % len(make_demo.HEADLINES)]
    head = [make_demo.STYLE]
    for i in range(24):
        head.append("<script language=javascript>var cfg%d = {site: 'portal', slot: %d, ts: %d};</script>"
                    % (i, i, rng.randint(1, 10 ** 9)))
    # An ad server on a dead host, included the way ad networks do.
    head.append("<script>document.write('<script src=\"%s/ads/show.js?%d\"></scr' + 'ipt>');</script>"
                % (dead, number))
    body = ['<div class="nav">'] + ['<a href="%s/">%s</a>' % (portal, s) for s in make_demo.SECTIONS]
    body += ["</div>", '<div class="title">%s</div>' % title]
    for block in range(40):
        body += paragraphs(rng, 3)
        kind = (block + number) % 8
        if kind == 0:
            body.append('<iframe src="%s/frames/related%d.html" width="600" height="90"></iframe>'
                        % (portal, block % 4))
        elif kind == 1:
            body.append('<iframe src="%s/ads/frame%d.html" width="468" height="60"></iframe>' % (dead, block))
        elif kind == 2:
            body.append('<img src="%s/pics/%d.jpg" width="200" height="120" '
                        "onerror=\"this.onerror=null; this.src='%s/pics/blank.gif'\">" % (dead, block, dead))
        elif kind == 3:
            body.append("<script>var hits%d = []; for (var i = 0; i < 50; i++) hits%d.push(i * %d);</script>"
                        % (block, block, block))
        elif kind == 4 and number % 2 == 0:
            body.append('<iframe src="%s/test/slow.html?ms=%d" width="300" height="60"></iframe>'
                        % (portal, 6000 + 500 * block))
        elif kind == 5:
            body.append('<div class="box"><a href="%s/news/2026/%s">%s</a></div>'
                        % (portal, make_demo.article_name(block % len(make_demo.HEADLINES)),
                           make_demo.HEADLINES[block % len(make_demo.HEADLINES)]))
    if number % 3 == 0:
        # The fallback picture of a dead host, again and again.
        body.append('<img width="1" height="1" src="%s/count.gif" '
                    "onerror=\"this.src='%s/count.gif?' + Math.random()\">" % (dead, dead))
    if number % 3 == 1:
        # An ad written from a timer while frames are still loading.
        body.append("<script>setTimeout(function () { document.write("
                    "'<div class=\"box\">迟到的广告 %s</div>'); }, 700);</script>" % images)
    body += make_demo.filler_block(rng, 2500 + 400 * number, "hot_list")
    body += ['<p id="end">正文结束</p>', '<div class="foot">江城新闻网 版权所有 演示内容</div>']
    return page(title, head, body, '<body bgcolor="#ffffff" topmargin="4" leftmargin="8">')


def article_page(title, lines, extra=()):
    """An article of exactly `lines` lines (CR LF after each): 30 paragraphs,
    as tall as the demo's articles, and the rest a data script no one sees,
    as portal pages carry."""
    rng = random.Random(lines)
    head = ["<html><head>",
            '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
            "<title>%s</title></head>" % title,
            '<body bgcolor="#ffffff" text="#000000" topmargin="4" leftmargin="8">',
            '<div class="title">%s</div>' % title] + list(extra)
    head += ["<p>　　%s</p>" % rng.choice(make_demo.SENTENCES) for _ in range(30)]
    tail = ['<p id="end">正文结束</p>', "</body></html>"]
    filler = lines - len(head) - len(tail) - 3  # the script block has three lines more
    middle = make_demo.filler_block(rng, filler, "article_data") if filler > 0 else []
    return gbk("\r\n".join(head + middle + tail) + "\r\n")


# The private console markers of earlier builds, as a page would guess them.
_OLD_MARKERS = ["\\x01newstv-status\\x01", "\\x01newstv-parsed\\x01", "\\x01newstv-note\\x01"]


def _self_ending_extra():
    """An article that tries to end itself at once: its own script and a
    frame inside it set "readok...end", and it floods the console with the
    markers a page might guess."""
    frame = ("<script>setInterval(function () { window.status = 'readok...end'; }, 200);"
             "</script>")
    flood = ("var marks = [%s]; for (var i = 0; i < 40000; ++i) {"
             " console.log(marks[i %% 3] + (i %% 3 === 1 ? '' : 'readok...end')); }"
             % ", ".join("'%s'" % mark for mark in _OLD_MARKERS))
    return [
        "<script>",
        "window.addEventListener('load', function () {",
        "  window.status = 'readok...end';",
        "  setInterval(function () { window.status = 'readok...end'; }, 300);",
        "  " + flood,
        "});",
        "</script>",
        '<iframe width="200" height="40" srcdoc="%s"></iframe>' % frame.replace('"', "&quot;"),
    ]


def _guard_breaker_extra():
    """An article that takes the document.write guard away or goes round it,
    then writes late: each way would replace the page."""
    attempts = [
        "delete document.write; document.write('<p>REPLACED-1</p>');",
        "document.write = function () {}; delete Document.prototype.write;"
        " document.write('<p>REPLACED-2</p>');",
        "Object.defineProperty(document, 'write', {value: function () {}});",
        "Document.prototype.write.call(document, '<p>REPLACED-3</p>');",
        "Object.defineProperty(Document.prototype, 'readyState', {get: function () {"
        " return 'loading'; }}); document.open(); document.write('<p>REPLACED-4</p>');",
    ]
    timers = "".join(
        "setTimeout(function () { try { %s } catch (e) {} }, %d);" % (attempt, 300 * (i + 1))
        for i, attempt in enumerate(attempts))
    return ["<script>window.addEventListener('load', function () { %s });</script>" % timers]


def probe_page(name):
    """The hostile probe pages by name, or None."""
    if name == "advert-status":
        return page("广告", [], [
            "<p>广告条</p>",
            "<script>setInterval(function () {"
            " window.status = 'http://elsewhere.example/x.shtml'; }, 200);</script>",
        ])
    if name == "guard-breaker":
        return article_page("拆掉保护的新闻", 1500, _guard_breaker_extra())
    if name == "self-ending":
        return article_page("自己结束的新闻", 1500, _self_ending_extra())
    return None
