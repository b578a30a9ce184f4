/*
 * Renders the print page as HTML: writePage emits the opening block, the header table, the chosen
 * table and the closing links in that order through a LineWriter. The writer turns each finished
 * UTF-16 line into UTF-8 with CRLF after a leading BOM and hands the bytes to the sink in pieces
 * once 64 KiB have gathered. Captions, cell texts and several option strings pass through
 * appendEscaped, while print tags and sort image indexes decide which columns appear and which
 * markers they carry.
 */
#include "printview/page_writer.h"

#include "statement/loader.h"
#include "statement/text.h"

namespace printview {

namespace {

using statement::Alignment;
using statement::Table;

// Pads with zeros to `width` and never truncates: 7 with width 2 gives "07", and 12345 with width
// 4 stays "12345".
void appendPadded(std::u16string& out, int value, int width) {
    const std::u16string digits = statement::toDecimal(value);
    for (int i = int(digits.size()); i < width; ++i)
        out.push_back(u'0');
    out += digits;
}

void appendTime(std::u16string& out, const DateTime& t) {
    appendPadded(out, t.hour, 2);
    out.push_back(u':');
    appendPadded(out, t.minute, 2);
    out.push_back(u':');
    appendPadded(out, t.second, 2);
}

// Replaces the five HTML-special characters with entities and copies every other UTF-16 unit
// unchanged.
void appendEscaped(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
}

// Collects lines as UTF-8 and hands them on in pieces of a useful size, so that a long table
// is never held whole.
class LineWriter {
public:
    // The BOM opens the buffer, so it leads the first piece. The sink is held by reference and
    // must outlive the writer, as it does in writePage.
    explicit LineWriter(const std::function<void(std::string_view)>& sink) : m_sink(sink) {
        m_bytes = "\xEF\xBB\xBF";
    }
    // The line being built.
    std::u16string& line() { return m_line; }
    // The buffer is handed on once it reaches ChunkSize (65536), so each piece but the last is at
    // least that long and may run over by part of one line.
    void end() {
        m_bytes += statement::toUtf8(m_line);
        m_bytes += "\r\n";
        m_line.clear();
        if (m_bytes.size() >= ChunkSize)
            flush();
    }
    void put(std::u16string_view text) {
        m_line += text;
        end();
    }
    // "<td align=...>" + escaped text + "</td>"
    void cell(std::u16string_view align, std::u16string_view prefix, std::u16string_view text) {
        m_line += u"<td align=\"";
        m_line += align;
        m_line += u"\">";
        m_line += prefix;
        appendEscaped(m_line, text);
        m_line += u"</td>";
        end();
    }
    // An empty buffer is not passed on, so a final flush straight after an automatic one sends
    // nothing.
    void flush() {
        if (!m_bytes.empty())
            m_sink(m_bytes);
        m_bytes.clear();
    }

private:
    static constexpr std::size_t ChunkSize = 1 << 16;
    const std::function<void(std::string_view)>& m_sink;
    std::u16string m_line;
    std::string m_bytes;
};

// A cell's text as UTF-16; `scratch` holds it when the table keeps it in one byte per unit.
std::u16string_view cellText(const Table& table, std::size_t row, std::size_t column,
                             std::u16string& scratch) {
    // An out-of-range row or column gives an empty view, so a short row prints empty cells.
    if (row >= table.rowCount() || column >= table.cellCount())
        return {};
    return table.cell(row, column).view(scratch);
}

// Ascending columns get "^ ", descending ones "v ", and all others no prefix.
std::u16string_view markerPrefix(int imageIndex) {
    if (imageIndex == statement::ImageSortAscending)
        return u"^ ";
    if (imageIndex == statement::ImageSortDescending)
        return u"v ";
    return {};
}

// The generation comment pads the date as yyyy/mm/dd, while the 作表日時 line uses appendDateText. The
// icon path is escaped because it sits inside the href attribute.
void writeOpening(LineWriter& w, const PageOptions& o) {
    w.put(u"<!DOCTYPE html>");
    w.put(u"<!--");
    // line() returns the line under construction; it is extended in place, and only end() writes
    // it out.
    std::u16string& generated = w.line();
    generated += u"Generated ";
    appendPadded(generated, o.now.year, 4);
    generated.push_back(u'/');
    appendPadded(generated, o.now.month, 2);
    generated.push_back(u'/');
    appendPadded(generated, o.now.day, 2);
    generated.push_back(u' ');
    appendTime(generated, o.now);
    generated += u" By ";
    appendEscaped(generated, o.executableFileName);
    generated.push_back(u' ');
    generated += o.version;
    w.end();
    w.put(o.copyright);
    w.put(o.homePage);
    w.put(u"-->");
    w.put(u"<html lang=\"ja\">");
    w.put(u"<head>");
    w.put(u"<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">");
    w.line() += u"<link rel=\"icon\" type=\"image/vnd.microsoft.icon\" href=\"";
    appendEscaped(w.line(), o.iconPath);
    w.line() += u"\">";
    w.end();
    w.put(u"<title>");
    w.put(o.productTitle);
    w.put(u"</title>");
    w.put(u"<style type=\"text/css\">");
    w.put(u"table, td {padding: 0px 4px;}");
    w.put(u"</style>");
    w.put(u"</head>");
    w.put(u"<div id=\"button\" align=\"right\">");
    w.put(u"<button onclick=\"window.print(); return false;\">&emsp;印刷&emsp;</button>");
    w.put(u"</div>");
    w.put(u"<body>");
    w.put(u"<div id=\"top\">");
    w.put(o.productTitle + u" " + o.version + u"<br>");

    const std::pair<std::u16string_view, std::u16string_view> identity[] = {
        {u"ファイル名：", o.statementFileName},
        {u"コンピュータ名：", o.computerName},
        {u"ユーザ名：", o.userName},
    };
    for (const auto& [label, value] : identity) {
        w.line() += label;
        appendEscaped(w.line(), value);
        w.line() += u"<br>";
        w.end();
    }

    std::u16string& made = w.line();
    made += u"作表日時：";
    statement::appendDateText(made, o.now.year, o.now.month, o.now.day);
    made.push_back(u' ');
    appendTime(made, o.now);
    made += u"<br>";
    w.end();
    // The filter lines appear only when a filter is given, with its conditions escaped and the
    // shown and total counts formatted.
    if (o.filter) {
        w.line() += u"絞込み：";
        appendEscaped(w.line(), o.filter->conditions);
        w.line() += u"<br>";
        w.end();
        w.put(u"絞込み結果：" + statement::formatNumber(o.filter->shown) + u" 件／全 " +
              statement::formatNumber(o.filter->total) + u" 件<br>");
    }
    w.put(u"</div>");
}

// Leaves the caption row open: callers add the caption cells, close tr and thead and open tbody,
// which writeTableEnd closes.
void writeTableStart(LineWriter& w, std::u16string_view id) {
    w.put(u"<p>");
    w.put(u"</p>");
    w.put(u"<div id=\"" + std::u16string(id) + u"\">");
    w.put(u"<table border=\"2\" style=\"border-collapse: collapse\">");
    w.put(u"<thead>");
    w.put(u"<tr>");
}

void writeTableEnd(LineWriter& w) {
    w.put(u"</tbody>");
    w.put(u"</table>");
    w.put(u"</div>");
}

// The header block, complete whatever its print tags say.
void writeHeaderTable(LineWriter& w, const Table& header) {
    // Cell 0 is always written and the loop adds cells 1 to columns-1, so a 4-column header prints
    // cells 0, 1, 2 and 3, and an empty column list still prints cell 0.
    writeTableStart(w, u"table1");
    for (const auto& column : header.columns())
        w.cell(u"center", {}, column.caption);
    w.put(u"</tr>");
    w.put(u"</thead>");
    w.put(u"<tbody>");
    w.put(u"<tr>");
    std::u16string scratch;
    w.cell(u"center", {}, cellText(header, 0, 0, scratch));
    const std::size_t columns = header.columns().size();
    for (std::size_t i = 0; i + 2 <= columns; ++i)
        w.cell(u"center", {}, cellText(header, 0, i + 1, scratch));
    w.put(u"</tr>");
    writeTableEnd(w);
}

// Only columns whose printTag is 0 are printed, in the caption row and the body alike; captions
// carry the sort marker prefix.
void writeChosenTable(LineWriter& w, const Table& table, const PageOptions& o) {
    const auto& columns = table.columns();
    writeTableStart(w, u"table2");
    for (const auto& column : columns) {
        if (column.printTag == 0)
            w.cell(u"center", markerPrefix(column.imageIndex), column.caption);
    }
    w.put(u"</tr>");
    w.put(u"</thead>");
    w.put(u"<tbody>");

    // Conversion needs both halfWidth and a zenToHan function, and it touches only left- and
    // centre-aligned columns after column 0; right-aligned text is printed as it is.
    const bool convert = o.halfWidth && o.zenToHan;
    std::u16string converted;
    auto shown = [&](std::u16string_view text) -> std::u16string_view {
        if (!convert)
            return text;
        // `converted` is reused, so the returned view lasts only until the next call; cell copies
        // it straight away.
        converted = o.zenToHan(text);
        return converted;
    };
    std::u16string scratch;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        w.put(u"<tr>");
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].printTag != 0)
                continue;
            const std::u16string_view text = cellText(table, row, k, scratch);
            // The date or month in column 0 is printed as shown, whatever its alignment.
            if (k == 0) {
                w.cell(u"center", {}, text);
                continue;
            }
            switch (columns[k].alignment) {
            case Alignment::Right:
                w.cell(u"right", {}, text);
                break;
            case Alignment::Left:
                w.cell(u"left", {}, shown(text));
                break;
            case Alignment::Center:
                w.cell(u"center", {}, shown(text));
                break;
            }
        }
        w.put(u"</tr>");
    }
    writeTableEnd(w);
}

void writeClosing(LineWriter& w, const PageOptions& o) {
    w.put(u"<div id=\"bottom\">");
    w.put(u"<p>");
    w.put(u"<a href=\"#\">[View Top]</a>");
    w.put(u"<a href=\"#!\" onclick=\"window.close();\">[Close Page]</a>");
    w.put(u"<a href=\"" + o.supportPage + u"\" target=\"_blank\">[Donation]</a>");
    w.put(u"</p>");
    w.put(u"</div>");
    w.put(u"</body>");
    w.put(u"</html>");
}

} // namespace

// Escapes a whole string by the same rules as the page.
std::u16string escapeHtml(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

// The final flush hands on the bytes after the last full piece; without it the end of the page
// would never reach the sink.
void writePage(const Table& header, const Table& table, const PageOptions& options,
               const std::function<void(std::string_view)>& sink) {
    LineWriter w(sink);
    writeOpening(w, options);
    writeHeaderTable(w, header);
    writeChosenTable(w, table, options);
    writeClosing(w, options);
    w.flush();
}

// Joins every piece into one string, so the whole page is held in memory.
std::string pageBytes(const Table& header, const Table& table, const PageOptions& options) {
    std::string bytes;
    writePage(header, table, options, [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

} // namespace printview
