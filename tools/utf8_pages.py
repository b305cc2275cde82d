"""The demo portal's UTF-8 section: pages as today's portals serve them.

Two copies of one small portal under portal/utf8/: meta/ says its encoding in
a <meta charset> tag (served as plain "text/html"), header/ only in the
server's Content-Type ("text/html; charset=utf-8"). Each has a front page of
over 1,000 lines whose list items are written both ways (unquoted
target=_blank and quoted target="_blank"), and short articles. One title
holds an emoji, one a character GBK lacks.
"""

TITLES = [
    "法国全国大罢工再次严重影响交通",
    "台风“海葵”登陆 🌀 沿海航线停航",
    "𠮷野家在京开出首店 市民排队品尝",
    "国际空间站完成新一轮补给任务",
    "今日天气晴 午后有短时阵雨",
]
MODES = ("meta", "header")


def article_path(mode, index):
    return "/utf8/%s/u%d.html" % (mode, index + 1)


def content_type(path):
    """The Content-Type the server gives a file of the section, or None."""
    if path.startswith("/utf8/header/"):
        return "text/html; charset=utf-8"
    if path.startswith("/utf8/meta/"):
        return "text/html"
    return None


def _head(mode, title):
    lines = ["<!DOCTYPE html>", '<html lang="zh-CN">', "<head>"]
    if mode == "meta":
        lines.append('<meta charset="utf-8">')
    lines += ['<meta name="viewport" content="width=device-width, initial-scale=1">',
              "<title>%s</title>" % title, "</head>"]
    return lines


def item(mode, index):
    address = "@PORTAL@" + article_path(mode, index)
    if index % 2 == 0:
        return "<li class=t><a href=%s target=_blank>%s</a></li>" % (address, TITLES[index])
    return ('<li class="news-item"><a href="%s" target="_blank" title="%s">%s</a></li>'
            % (address, TITLES[index], TITLES[index]))


def front_page(mode):
    lines = _head(mode, "今日新闻 UTF-8") + ['<body class="home">', '<ul class="list">']
    lines += ["  " + item(mode, index) for index in range(len(TITLES))]
    lines.append("</ul>")
    lines.append("<script>var hot = [];")
    lines += ['hot.push("热门话题 %d");' % i for i in range(1100)]
    lines += ["</script>", "</body>", "</html>"]
    return lines


def first_paragraph(index):
    return "第一段：本台记者报道，%s。" % TITLES[index]


def article(mode, index):
    lines = _head(mode, TITLES[index]) + [
        '<body class="article">', "<h1>%s</h1>" % TITLES[index],
        "<p>%s</p>" % first_paragraph(index)]
    for paragraph in range(30):
        lines.append("<p>　　正文第%d段，记者在现场看到，市民秩序井然。</p>" % (paragraph + 1))
    lines += ["</body>", "</html>"]
    return lines


def files():
    """(path under portal/, lines) of the section."""
    out = []
    for mode in MODES:
        out.append(("utf8/%s/index.html" % mode, front_page(mode)))
        for index in range(len(TITLES)):
            out.append((article_path(mode, index).lstrip("/"), article(mode, index)))
    return out


def gbk_front_page_items():
    """Headlines for the GBK front page that lead into the section, as GBK
    text: titles GBK lacks a character of are written as references."""
    lines = []
    for index, title in enumerate(TITLES[:4]):
        mode = MODES[index % 2]
        safe = "".join(c if _in_gbk(c) else "&#x%X;" % ord(c) for c in title)
        lines.append('<li class="news"><a href="@PORTAL@%s" target="_blank">%s</a></li>'
                     % (article_path(mode, index), safe))
    return lines


def _in_gbk(character):
    try:
        character.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False
