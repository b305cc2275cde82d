// The two page templates the main window's lists hold from the start. The lines
// are kept here in UTF-8 with every trailing blank and tab, and stored in GBK,
// the code page the pages are written in.
#include "forms/templates.h"

#include <array>
#include <string>
#include <string_view>

#include "controls/scroll_page.h"

namespace forms {

namespace {

// clang-format off
constexpr std::array<const char*, 87> kScrollScriptLines{
    // Two body start tags: the first completes the page's own, the second starts the scrolling.
    "<body bgcolor=#ffffff topmargin=5 marginheight=5 leftmargin=0 marginwidth=0>",
    "<body  onload=\"scrollStart({layer},2)\" scroll=\"no\"> ",
    // A right-button press in the page: a prompt, then alerts.
    "  <SCRIPT>",
    "//ostrel",
    "function click(){",
    "     if(event.button==2){",
    "           var name=prompt('你是谁 \? 你在做什么 \?\?\?',\"\")",
    "                    if (name<=1){",
    "                          alert( '当然你可以不填...但我会一直在某个角落注视着你 !!');",
    "                          name=0;",
    "                           }",
    "                       else{ ",
    "                   alert(\"停止吧！ \" + name + \" !\")",
    "                   }",
    "                   alert(\"孩子们,停止吧！ \")",
    "          }",
    "     }",
    "document.onmousedown=click",
    "</SCRIPT>",
    // The scroll script: scrollStart steps {layer} and reports through window.status.
    "<script language=\"javascript\"> ",
    "   var flag=true ",
    "   var xx=0 ",
    "   var oldxx=100 ",
    "   function scrollStart(object,offset) ",
    "    { ",
    "       object.scrollTop+=offset   ",
    "       xx=object.scrollTop+parseInt({layer}.style.height) ",
    "         if(xx=={layer}.scrollHeight||xx==parseInt({layer}.style.height)) ",
    "         { ",
    "         if(xx==parseInt({layer}.style.height))",
    "         offset=2",
    "         object.scrollTop=parseInt({layer}.style.top)",
    "        oldxx=offset ",
    "        timeID=window.setTimeout(\"scrollStart(\"+object.id+\",\"+offset+\")\",2) ",
    "         return ",
    "         flag=false ",
    "         window.clearTimeout(timeID) ",
    "         window.status='{read_end}' ",
    "        window.alert('/'+{layer}.scrollHeight+'/'+parseInt({layer}.style.height)) ",
    "         flag=true  ",
    "         return         ",
    "         } ",
    "       if(oldxx!=100&&offset!=oldxx) ",
    "       { ",
    "         flag=false ",
    "         window.clearTimeout(timeID) ",
    "         window.status='{pace_changed}' ",
    "         flag=true          ",
    "       } ",
    "         window.status='{progress}'+(object.scrollTop+parseInt({layer}.style.height))+'/'+{layer}.scrollHeight ",
    "\t   if(object.scrollTop+parseInt({layer}.style.height)>={layer}.scrollHeight-{end_slack})",
    "\t   {",
    "         flag=false ",
    "         window.clearTimeout(timeID) ",
    "         window.status='{read_end}' ",
    "\t   }",
    "       if (flag){ ",
    "        oldxx=offset ",
    "        timeID=window.setTimeout(\"scrollStart(\"+object.id+\",\"+offset+\")\",2) ",
    "        } ",
    "    }  ",
    " ",
    "   function scrollStop() ",
    "    { ",
    "         flag=false ",
    "         window.clearTimeout(timeID) ",
    "//         window.alert({layer}.scrollTop+'/'+{layer}.scrollHeight+'/'+{layer}.style.length+'/'+parseInt({layer}.style.height)) ",
    "         window.status='{stopped}' ",
    "         flag=true          ",
    "    } ",
    " ",
    "</script> ",
    // The bar of three cells: stop, slow forward, back to the top.
    "<div style=\"width: {bar_width}; height: {bar_height}\">               ",
    "  <table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"759\" height=\"20\">            ",
    "    <tr>            ",
    "      <td  id=\"{stop_cell}\" onclick=\"scrollStop()\" onmouseover=\"scrollStop()\" style=\"overflow: hidden; left: 110; top: 20\" bgcolor=\"#008000\" width=\"189\" height=\"19\">  ",
    "        <p align=\"center\"><font color=\"#FFFFFF\">停止</font></p> ",
    "      </td>          ",
    "      <td  id=\"Layer174\" onclick=\"scrollStart({layer},2)\"  onmouseover=\"scrollStart({layer},2)\" style=\"overflow: hidden; left: 110; top: 20\" bgcolor=\"#808000\" width=\"189\" height=\"19\"> ",
    "        <p align=\"center\"><font color=\"#FFFFFF\">慢速</font></td>          ",
    "      <td  id=\"Layer175\" onclick=\"scrollStart({layer},-5)\" onmouseover=\"scrollStart({layer},-5)\" style=\"overflow: hidden; left: 110; top: 20\" bgcolor=\"#008080\" width=\"190\" height=\"19\"> ",
    "        <p align=\"center\"><font color=\"#FFFFFF\">重来一次</font></p> ",
    "      </td>          ",
    "    </tr>          ",
    "  </table>          ",
    "</div>          ",
    // Opens {layer}; the article becomes its content.
    "<div id=\"{layer}\" onclick=\"scrollStart({layer},oldxx)\" style=\"width: {layer_width}; height: {layer_height}; overflow: hidden; left: 0; top: 0\">",
};

// The lines form one unfinished page: body, table, cell and paragraph stay open, and the last
// script writes an opening marquee tag, so markup that follows these lines lands inside the
// marquee. Order matters, because the webbot comment opens at the end of one entry and closes in
// the next. The size is part of the type: a 25th entry would not compile, but taking one away
// without lowering 24 leaves a null pointer at the end, which ToGbk would still hand on for
// conversion. The charset named in the meta line has to agree with the GBK bytes ToGbk produces.
constexpr std::array<const char*, 24> kHeadlinePageLines{
    "<html>",
    "",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">",
    "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 4.0\">",
    "<meta name=\"ProgId\" content=\"FrontPage.Editor.Document\">",
    "<title>Plenvo</title>",
    "</head>",
    "",
    "<body bgcolor=\"#008000\" link=\"#00FF00\" text=\"#FFFFFF\"  scroll=\"no\">",
    "",
    "     ",
    "             <font size=\"4\"><b>Halvora</b></font>",
    "             <div align=\"center\">",
    "              <center>",
    "             <table border=\"2\" cellpadding=\"0\" cellspacing=\"0\" width=\"700\" bordercolor=\"#FFFFFF\" bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\" align=\"left\" height=\"122\">",
    "                <b><font size=\"4\" color=\"#00FF00\">",
    "                <td valign=\"top\" align=\"center\" bgcolor=\"#808000\" width=\"700\" height=\"100\">",
    "                  <p align=\"left\"><font color=\"#00ffff\" size=\"4\"><!--webbot",
    "                  bot=\"HTMLMarkup\" startspan -->                                                                                              ",
    // Writes the opening tag of the upward marquee the headlines scroll in.
    "              <SCRIPT language=JavaScript>                                                                                              ",
    "<!--                                                                                              ",
    "document.write (\"<marquee scrollamount='1' direction=up scrolldelay='30' width='100%' height='100%'onmouseover='this.stop()' onmouseout='this.start()'>\");                                                                                              ",
    "//--> </SCRIPT>                                                                                              ",
};
// clang-format on

template <std::size_t N>
std::vector<kit::Text> ToGbk(const std::array<const char*, N>& lines,
                             std::string (*prepare)(std::string_view) = nullptr) {
    // One entry comes out for each one that goes in, in the same order, with empty and repeated
    // lines kept. That matters because markup and script statements run across entries, so a
    // dropped or moved line would change the page.
    std::vector<kit::Text> gbk;
    // N is deduced from the array, so the space is exact: 24 entries for the headline page, 87 for
    // the scroll script, and no regrowth while the loop runs.
    gbk.reserve(N);
    // The preparing step works on the UTF-8 line, before the conversion. In UTF-8 a brace byte is
    // always a brace, whereas in GBK the bytes 0x7B and 0x7D can be the second half of a
    // character, so looking for {layer} after the conversion could match inside Chinese text.
    // Anything the step inserts must therefore be UTF-8 as well. Both arms of the conditional
    // become a std::string, a temporary that lives until the converted line has been stored.
    for (const char* line : lines) gbk.push_back(kit::Utf8ToAnsi(prepare ? prepare(line) : line));
    return gbk;
}

}  // namespace

// The first call builds the lines and later calls hand out the same vector, so whatever Fill
// returned then stays for the life of the program. Fill gets one line at a time, which means a
// placeholder such as {end_slack} must stand whole within one entry of the array and cannot be
// split over two.
const std::vector<kit::Text>& ScrollScriptTemplate() {
    // Written with the scroll page's names, filled in once.
    static const std::vector<kit::Text> lines =
        ToGbk(kScrollScriptLines, &controls::scroll_page::Fill);
    // The caller gets a reference to the shared lines, not a copy. They are const, so code that
    // wants to change a line has to copy the vector first.
    return lines;
}

// Works like ScrollScriptTemplate but passes no preparing function: these lines hold no
// placeholders, so they are only converted. A placeholder added to this array would reach the page
// as written, braces included, unless Fill is passed here too.
const std::vector<kit::Text>& HeadlinePageTemplate() {
    // A local static is initialised once even when several threads make the first call together.
    // If the conversion throws, nothing is kept and the next call tries again.
    static const std::vector<kit::Text> lines = ToGbk(kHeadlinePageLines);
    return lines;
}

}  // namespace forms
