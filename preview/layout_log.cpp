#include "preview/layout_log.h"

#include <cmath>
#include <cstdio>

namespace {

const char* kindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::glyph: return "glyph";
    case ItemKind::space: return "space";
    case ItemKind::rule: return "rule";
    case ItemKind::margin: return "margin";
    case ItemKind::command: return "command";
    case ItemKind::skip: return "skip";
    case ItemKind::note: return "note";
  }
  return "note";
}

// Dots with two decimals, or none when the value is whole.
std::string dots(double v) {
  char buf[32];
  double rounded = std::round(v * 100) / 100;
  if (rounded == std::floor(rounded)) {
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", rounded);
  }
  return buf;
}

void addAttribute(std::string& list, const std::string& name) {
  if (!list.empty()) list += ',';
  list += name;
}

std::string glyphAttributes(const DisplayItem& g) {
  static constexpr struct { uint16_t bit; const char* name; } kAttributeNames[] = {
      {kAttrUnderline, "underline"}, {kAttrDoubleUnderline, "double-underline"},
      {kAttrBlink, "blink"},         {kAttrNegative, "negative"},
      {kAttrPrivate5, "?5"},         {kAttrPrivate6, "?6"},
      {kAttrPrivate7, "?7"},         {kAttrPrivate9, "?9"},
  };
  std::string list;
  if (g.bold) addAttribute(list, "bold");
  if (g.vertical) addAttribute(list, "vertical");
  if (g.pairCount)
    addAttribute(list, "pair " + std::to_string(g.pairIndex + 1) + "/" + std::to_string(g.pairCount) + " cell " +
                           dots(g.pairCell));
  if (g.scaleHeight != 100 || g.scaleWidth != 100)
    addAttribute(list, "scale " + std::to_string(g.scaleHeight) + "x" + std::to_string(g.scaleWidth));
  for (const auto& a : kAttributeNames)
    if (g.attributes & a.bit) addAttribute(list, a.name);
  if (!(g.color == InkColor{})) {
    char rgb[48];
    std::snprintf(rgb, sizeof rgb, "colour %d/%d/%d", g.color.red, g.color.green, g.color.blue);
    addAttribute(list, rgb);
  }
  if (g.kind == ItemKind::glyph && g.unicode == 0) addAttribute(list, "drawn as rules");
  return list.empty() ? "-" : list;
}

std::string hex(unsigned v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", width, v);
  return buf;
}

}  // namespace

std::string layoutLogLine(const DisplayItem& item) {
  std::string line = kindName(item.kind);
  line += '\t' + dots(item.x) + '\t' + dots(item.y);
  switch (item.kind) {
    case ItemKind::glyph:
    case ItemKind::space: {
      line += '\t' + dots(item.size) + '\t' + dots(item.advance);
      line += '\t' + std::string(charSetName(item.charSet));
      line += '\t' + hex(item.code, item.code > 0xFF ? 4 : 2);
      line += item.unicode ? "\tU+" : "\t-";
      if (item.unicode) line += hex(item.unicode, 4);
      if (item.kind == ItemKind::glyph) {
        std::string font = std::to_string(item.typeface);
        if (item.typeface != item.face) {
          font += '>';
          font += std::to_string(item.face);
        }
        line += '\t' + font + ' ' + typefaceName(item.face);
      } else {
        line += "\t-";
      }
      line += '\t' + (item.kind == ItemKind::glyph ? glyphAttributes(item) : std::string("-"));
      break;
    }
    case ItemKind::rule: {
      line += '\t' + dots(item.size) + "\t-\t-\t-\t-\t-\t";
      line += "kind " + std::to_string(item.ruleKind) + " direction " + std::to_string(item.ruleDirection) +
              " style " + std::to_string(item.ruleStyle) + " arms " + dots(item.armAcross) + "x" +
              dots(item.armDown);
      if (!(item.color == InkColor{})) {
        char rgb[48];
        std::snprintf(rgb, sizeof rgb, " colour %d/%d/%d", item.color.red, item.color.green, item.color.blue);
        line += rgb;
      }
      break;
    }
    default:
      line += "\t-\t-\t-\t-\t-\t-\t" + item.text;
      break;
  }
  return line;
}

std::string layoutLogViewLine(int page, int column, int row, int columns, int rows, const std::string& details) {
  return std::to_string(page) + "\tview\t" + std::to_string(column) + '\t' + std::to_string(row) + '\t' +
         std::to_string(columns) + '\t' + std::to_string(rows) + "\t-\t-\t-\t-\t" + details + '\n';
}

const char kLayoutLogHeader[] = "# page\tkind\tx\ty\tsize\tadvance\tset\tjis\tunicode\tfont\tattributes\n";

std::string layoutLogPage(const PreviewPage& page) {
  std::string out;
  std::string number = page.ejected ? std::to_string(page.number) : "-";
  if (page.ejected)
    out += number + "\tpage\t" + dots(page.widthDots) + '\t' + dots(page.heightDots) + "\t-\t-\t-\t-\t-\t-\t" +
           page.paperName + ' ' + std::to_string(page.dpi) + " dpi" + (page.vertical ? " vertical" : "") + '\n';
  for (const DisplayItem& item : page.items) out += number + '\t' + layoutLogLine(item) + '\n';
  return out;
}

std::string layoutLogSummary(const PreviewJob& job) {
  return "# " + std::to_string(job.ejectedCount) + " pages, " + std::to_string(job.glyphCount) + " glyphs, " +
         std::to_string(job.skippedCount) + " commands skipped\n";
}

std::string layoutLog(const PreviewJob& job) {
  std::string out = kLayoutLogHeader;
  for (const PreviewPage& page : job.pages) out += layoutLogPage(page);
  return out + layoutLogSummary(job);
}
