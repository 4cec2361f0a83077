/*
 * Supplies the HTML texts that the editor's tip label shows. fieldTips pairs widgets with their
 * tips, and PlanEditor stores each tip as a widget property that its event filter shows on focus.
 * The other functions give the tips for the two mode radios and for copying. PlanEditor::showTip
 * adds the enclosing paragraph, so these texts use <br> for line breaks.
 */
#include "ui/editor/editor_tips.h"

#include <QLineEdit>

#include "ui/editor/editor_controls.h"

namespace zorvqi::ui {

namespace {

QString ruleTip() {
  return QStringLiteral(
      "重要！匹配文章的规则，求助与实例见随程序附带的 README（“Adding your own plans”一节）<br>"
      "作用：匹配出文章。<br>填错将无法匹配出文章");
}

// The example traces a template: if index [3] holds aa.htm, the template ending in /news/[3] gives
// an address ending in /news/aa.htm.
QString templateTip() {
  return QStringLiteral(
      "合成实际的文章地址。用[2]可调用左下角[2]的内容<br>用此内容拼接成完成网址。如索引[3]的内容是aa.htm。<"
      "br>"
      "此处填https://example.com/news/[3]即可合成为https://example.com/news/aa.htm");
}

}  // namespace

// All the widgets in the controls must already exist; they are only read here. Each tip is stored
// per widget, so the order of the pairs has no effect.
std::vector<std::pair<QWidget*, QString>> fieldTips(const PlanEditorControls& c) {
  return {
      {c.编辑框_网址, QStringLiteral("被监控的列表页面地址")},
      {c.gbk,
       QStringLiteral(
           "源站的编码，默认utf-8，勾选表示gbk，选错会乱码<br>若乱码（不认识的繁体字）请改变此选择框状态")},
      {c.编辑框_站名, QStringLiteral("方案的标识，示例：天涯论坛_休闲版块")},
      {c.cookie框, QStringLiteral("可为空！用于需要登陆才能查看的网站")},
      {c.ua框, QStringLiteral("可不用理会，可自定义浏览器标记、协议头等高级功能")},
      {c.采集前, QStringLiteral("设置一个有效标记吧<br>若在抓取的源码中没找到此标记，会重抓取一次<br>")},
      {c.采集后,
       QStringLiteral("系统将截取 有效标记-匹配区域尾 之间的源码，<br>并只匹配截取源码中的文章。<br>"
                      "留空则不截取，从全部源码中匹配文章")},
      {c.正则框, ruleTip()},
      {c.tindex框, QStringLiteral("规则匹配得到的 标题的索引编号。")},
      {c.uindex框,
       QStringLiteral("索引对应的内容，务必是数字！<br>如此处填2，则左下测试框‘索引[2]内容’需要是数字<br>"
                      "若是文字无法比较大小，则无法匹配新文章<br>注：仅比较id模式时有效")},
      {c.补全框, templateTip()},
      {c.备用框, QStringLiteral("写法同‘合成网址’一致。合成附加信息，最大容纳3个索引值")},
  };
}

QString normalListTip() {
  return QStringLiteral("万能模式。支持所有的列表形式。<br>在数据库查询文章链接，查不到视为新文章");
}

QString compareIdTip() {
  return QStringLiteral(
      "作用：识别匹配文章中的新文章<br>选错会导致仅第1次正常监控或重复入库<br>"
      "文章id递增时可用，即新文章的id大于老文"
      "章的id<br>当前文章的id大于上一轮的id时，即判断该文章为新文章<br>效率极高。记得将文章id匹配出来");
}

// This is shown after a double-click on 测试编辑框 copies that box's text.
QString copiedTip() {
  return QStringLiteral("复制框内容成功");
}

}  // namespace zorvqi::ui
