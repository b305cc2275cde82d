#!/usr/bin/env python3
"""Writes the bundled demo portal: our own Chinese news pages in GBK.

Deterministic: the same files every run. Three sites, one folder each:
  portal/  the news portal (front page at index.shtml, articles under news/,
           a UTF-8 section under utf8/: tools/utf8_pages.py)
  maker/   the maker's advert page (index.html) and channel page (indexauto.html),
           and the movie the demo's request file asks for (movies/news.swf)
  images/  the image server's pop-up pages (pop/), which have no <title>

Addresses inside the pages are written as the tokens @PORTAL@, @MAKER@ and
@IMAGES@; tools/portal_server.py puts in the real "http://host:port" when it
serves a page, so the same files serve any ports.

Usage: python3 tools/make_demo.py [--out demo/site]
"""

import argparse
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mkswf  # noqa: E402
import utf8_pages  # noqa: E402

VERSION = "4"  # bump when the output changes; the server regenerates on a change

HEADLINES = [
    "江城春季科技展今日开幕 百余家企业携新品亮相",
    "北方多地迎来降雪 交通部门提醒出行注意安全",
    "城市图书馆延长开放时间 夜读成为市民新习惯",
    "新一批高速铁路线路开通 沿线城市往来更加便捷",
    "海边小镇发展生态旅游 渔民转型开办特色民宿",
    "中学生机器人大赛落幕 多支队伍展示创新设计",
    "老城区改造工程完工 百年老街焕发新的活力",
    "农业合作社引入智能灌溉 今年小麦产量稳中有升",
    "社区医院开设家庭医生服务 老年居民就医更方便",
    "国际马拉松赛事报名开启 预计三万名跑者参赛",
    "博物馆推出数字展厅 观众在家即可欣赏珍贵文物",
    "山区小学建成新操场 孩子们有了宽敞的运动场地",
    "新能源公交车全面投入运营 城市空气质量持续改善",
    "传统戏曲进校园活动启动 学生近距离感受国粹魅力",
    "湿地公园迎来候鸟高峰 观鸟爱好者纷纷前往拍摄",
    "本地乐团举办新年音乐会 经典曲目赢得满堂喝彩",
    "夜间经济持续升温 特色美食街吸引大批游客",
    "科研团队发布新型材料成果 有望用于节能建筑",
    "冬季供暖工作全面启动 热线电话二十四小时值守",
    "乡村公路完成升级改造 果农运输水果不再发愁",
    "青年创业大赛颁奖 十个项目获得扶持资金",
    "古籍修复中心对外开放 专家现场演示修复技艺",
    "城市绿道全线贯通 骑行爱好者周末结伴出游",
    "气象部门发布寒潮预警 部分地区气温骤降十度",
    "社区举办邻里文化节 居民自编自演节目迎新春",
    "港口货物吞吐量再创新高 外贸企业订单饱满",
    "高校开设人工智能通识课 选课学生超过两千人",
    "动物园迎来大熊猫宝宝 园方公布取名征集活动",
    "电影节开幕红毯星光熠熠 本届共有八十部影片参展",
    "地铁新线开始试运行 市民可提前体验乘车",
    "茶农采摘今年第一批春茶 新茶上市价格平稳",
    "消防部门开展冬季防火宣传 走进商场和居民楼",
    "书法展览吸引众多观众 名家作品首次集中展出",
    "天文台将举办公众开放日 带领市民观测星空",
    "志愿者服务队走进养老院 为老人送去温暖",
    "运动会圆满闭幕 代表团金牌总数位居第一",
]

SENTENCES = [
    "记者今天从有关部门了解到，这项工作已经进入全面实施阶段。",
    "据介绍，今年以来各项准备工作稳步推进，取得了明显成效。",
    "不少市民表示，这一变化让日常生活变得更加方便。",
    "现场气氛热烈，前来参观和咨询的人群络绎不绝。",
    "专家指出，下一步还需要在细节上继续下功夫，做到精益求精。",
    "相关负责人说，将广泛听取群众意见，不断完善服务措施。",
    "在活动现场，工作人员耐心地为大家讲解注意事项。",
    "据统计，参与人数比去年同期增长了百分之二十以上。",
    "这是当地近年来规模最大的一次同类活动。",
    "许多家长带着孩子一同前来，希望让孩子开阔眼界。",
    "项目建成后，预计每年可以为周边居民提供大量就业岗位。",
    "记者在现场看到，各项设施已经基本完工，正在进行最后的调试。",
    "当地还将组织一系列配套活动，丰富群众的文化生活。",
    "有关部门提醒，大家在参与活动时要注意安全，遵守秩序。",
    "一位老居民感慨地说，这些年身边的变化实在太大了。",
    "据悉，这项计划将分三个阶段完成，目前第一阶段已经结束。",
    "负责人表示，将继续加大投入，让更多人从中受益。",
    "不少外地游客也专程赶来，体验这里独特的风土人情。",
    "业内人士认为，这一举措对行业发展具有积极意义。",
    "工作人员介绍，今年的安排在往年的基础上做了多项调整。",
    "随着天气转暖，前来参观的游客数量还将继续增加。",
    "主办方表示，希望通过这样的活动，让更多人了解和参与进来。",
    "一位参与者说，这次经历让他收获很多，明年还会再来。",
    "相关数据显示，各项指标均达到或超过了预期目标。",
    "下一步，当地将总结经验做法，在更大范围内推广。",
    "当天下午，活动在热烈的掌声中圆满结束。",
]

SECTIONS = ["要闻", "国内", "国际", "社会", "科技", "体育", "文化", "财经", "教育", "健康", "旅游", "读书"]

STYLE = """<style type="text/css">
body { font-size: 14px; line-height: 22px; margin: 0; }
.nav a { margin: 0 6px; color: #003399; text-decoration: none; }
.box { border: 1px solid #cccccc; margin: 4px; padding: 4px; }
.title { font-size: 20px; font-weight: bold; color: #990000; }
.news li { list-style: square; margin: 2px 0; }
.foot { color: #666666; font-size: 12px; text-align: center; }
</style>"""


def article_name(index):
    return "N%04d.shtml" % (index + 1)


def article_url(index):
    return "@PORTAL@/news/2026/%s" % article_name(index)


def filler_block(rng, count, prefix):
    """Lines of a page's data script: text no one sees, as portal pages carry."""
    lines = ["<script language=javascript>", "var %s = new Array();" % prefix]
    for i in range(count):
        words = rng.choice(HEADLINES)[: rng.randint(6, 14)]
        lines.append('%s[%d] = "%s";' % (prefix, i, words))
    lines.append("</script>")
    return lines


def front_page(rng):
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>江城新闻网 -- 首页</title>",
        STYLE,
        "</head>",
        '<body bgcolor="#ffffff" topmargin="0" leftmargin="0">',
        '<div class="nav">',
    ]
    for section in SECTIONS:
        lines.append('<a href="@PORTAL@/">%s</a>' % section)
    lines += ["</div>", '<div class="title">今日要闻</div>', '<ul class="news">']
    for index, title in enumerate(HEADLINES):
        lines.append(
            "<li class=news><a href=%s target=_blank>%s</a></li>" % (article_url(index), title)
        )
    lines += ["</ul>", '<div class="box">']
    for index in range(12):
        section = SECTIONS[index % len(SECTIONS)]
        lines.append("<p><b>%s</b> %s</p>" % (section, rng.choice(SENTENCES)))
    lines.append("</div>")
    lines += filler_block(rng, 960, "scroll_items")
    lines += ['<div class="foot">江城新闻网 版权所有 演示内容</div>', "</body>", "</html>"]
    return lines


def article_page(rng, index):
    title = HEADLINES[index]
    lines = [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>%s</title>" % title,
        STYLE,
        "</head>",
        '<body bgcolor="#ffffff" text="#000000" topmargin="4" leftmargin="8">',
        '<div class="nav"><a href="@PORTAL@/">首页</a> &gt; <a href="@PORTAL@/">%s</a></div>'
        % SECTIONS[index % len(SECTIONS)],
        '<div class="title">%s</div>' % title,
        '<div class="foot">2026年12月%d日 来源：江城新闻网</div>' % (index % 28 + 1),
    ]
    for paragraph in range(40):
        lines.append("<p>")
        lines.append("　　" + "".join(rng.choice(SENTENCES) for _ in range(rng.randint(2, 4))))
        lines.append("</p>")
        if index % 3 == 1 and paragraph == 8:
            # Articles with frames: a box of related news in a frame.
            lines.append(
                '<iframe src="@PORTAL@/frames/related%d.html" width="600" height="120" '
                'frameborder="1"></iframe>' % (index % 4)
            )
    if index % 5 == 2:
        # Articles that open a pop-up of the image server.
        lines += [
            "<script language=javascript>",
            "window.open('@IMAGES@/pop/pic%d.html', 'pic', 'width=420,height=320');" % (index % 6),
            "</script>",
        ]
    lines.append('<div class="box"><b>相关新闻</b>')
    for other in range(5):
        ref = (index + other + 1) % len(HEADLINES)
        lines.append('<div><a href="%s">%s</a></div>' % (article_url(ref), HEADLINES[ref]))
    lines.append("</div>")
    lines += filler_block(rng, 900, "hot_list")
    lines += ['<div class="foot">江城新闻网 版权所有 演示内容</div>', "</body>", "</html>"]
    return lines


def related_frame(rng, number):
    lines = [
        "<html><head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>相关新闻</title></head>",
        '<body bgcolor="#f4f4e8">',
    ]
    for _ in range(6):
        ref = rng.randrange(len(HEADLINES))
        lines.append('<div><a href="%s" target=_blank>%s</a></div>' % (article_url(ref), HEADLINES[ref]))
    lines += ["</body></html>"]
    return lines


def popup_page(number):
    # No <title>: the window is titled with its address, which the pop-up
    # closer looks for.
    colors = ["#cc3333", "#3366cc", "#339933", "#cc9900", "#993399", "#009999"]
    return [
        "<html><head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "</head>",
        '<body bgcolor="%s" text="#ffffff">' % colors[number % len(colors)],
        '<h2 align="center">图片新闻 %d</h2>' % (number + 1),
        '<p align="center">江城新闻网图片频道 精彩图片每日更新</p>',
        "</body></html>",
    ]


def advert_page():
    return [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>新闻电视 广告</title>",
        "</head>",
        '<body bgcolor="#000033" text="#ffffff" topmargin="0" leftmargin="0">',
        '<table width="100%" height="225" cellspacing="0" cellpadding="6"><tr>',
        '<td bgcolor="#003366" width="30%" align="center">'
        '<font size="6" color="#ffcc00"><b>新闻电视</b></font><br>'
        '<font color="#99ccff">自动播放的新闻节目</font></td>',
        '<td align="center"><marquee scrollamount="3"><font size="5" color="#66ff66">'
        "欢迎收看新闻电视 -- 每天为您自动播放最新新闻</font></marquee>"
        '<p><font color="#ffffff">动画频道 精彩节目 全天播放</font></p>'
        '<p><font color="#ff9999">本页面为演示广告</font></p></td>',
        "</tr></table>",
        "</body>",
        "</html>",
    ]


def channel_page():
    return [
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        "<title>动画频道</title>",
        "</head>",
        '<body bgcolor="#330033" text="#ffffff" topmargin="0">',
        '<marquee scrollamount="2"><font size="4" color="#ffcc66">'
        "动画频道 -- 精彩动画 循环播放 -- 新片每周更新</font></marquee>",
        '<p align="center"><font color="#cccccc">演示频道页面</font></p>',
        "</body>",
        "</html>",
    ]


def write(path, lines, encoding="gbk"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode(encoding))


def make(out):
    rng = random.Random(20261215)
    write(os.path.join(out, "portal", "index.shtml"), front_page(rng))
    for index in range(len(HEADLINES)):
        write(os.path.join(out, "portal", "news", "2026", article_name(index)), article_page(rng, index))
    for number in range(4):
        write(os.path.join(out, "portal", "frames", "related%d.html" % number), related_frame(rng, number))
    for number in range(6):
        write(os.path.join(out, "images", "pop", "pic%d.html" % number), popup_page(number))
    for path, lines in utf8_pages.files():
        write(os.path.join(out, "portal", path), lines, "utf-8")
    write(os.path.join(out, "maker", "index.html"), advert_page())
    write(os.path.join(out, "maker", "indexauto.html"), channel_page())
    # The movie the demo's request file asks the channel to fetch.
    os.makedirs(os.path.join(out, "maker", "movies"), exist_ok=True)
    with open(os.path.join(out, "maker", "movies", "news.swf"), "wb") as movie:
        movie.write(mkswf.movie(96, stop=True, fps=24, bg=(0x80, 0x30, 0x20), compress=True))
    # Files kept as they are (movies for the channel's downloads and such).
    static = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "static")
    if os.path.isdir(static):
        shutil.copytree(static, out, dirs_exist_ok=True)
    with open(os.path.join(out, "VERSION"), "w") as stamp:
        stamp.write(VERSION + "\n")


def up_to_date(out):
    try:
        with open(os.path.join(out, "VERSION")) as stamp:
            return stamp.read().strip() == VERSION
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "demo", "site"))
    args = parser.parse_args()
    make(args.out)
    print("demo portal written to", os.path.normpath(args.out))


if __name__ == "__main__":
    main()
