#include "data/document_id_split.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::size_t kDocumentsToLearnFrom = 4096;

}  // namespace

std::vector<DocumentIdRange> DocumentIdSplit::Parts(int count) const {
    if (count <= 1) return {DocumentIdRange{}};  // the whole select
    std::vector<QByteArray> points = points_;
    if (points.empty()) {
        // GUID texts "{XXXXXXXX-...}": their first two hexadecimal digits
        // spread evenly.
        for (int point = 1; point < kPoints; ++point) {
            const int value = 256 * (kPoints - point) / kPoints;
            points.push_back("{" + QByteArray::number(value, 16).toUpper().rightJustified(2, '0'));
        }
    }
    std::vector<DocumentIdRange> parts;
    std::optional<QString> above;  // the lower bound of the part before
    for (int part = 1; part < count; ++part) {
        const std::size_t at = std::min(points.size() - 1, static_cast<std::size_t>(kPoints * part / count) - 1);
        const QString point = QString::fromUtf8(points[at]);
        parts.push_back(DocumentIdRange{point, above, false});
        above = point;
    }
    parts.push_back(DocumentIdRange{std::nullopt, above, true});
    return parts;
}

void DocumentIdSplit::Learn(const std::vector<_DA_Item>& documents) {
    if (documents.size() < kDocumentsToLearnFrom) return;
    std::vector<QByteArray> points;
    for (int point = 1; point < kPoints; ++point)
        points.push_back(documents[documents.size() * static_cast<std::size_t>(point) / kPoints].Id.toUtf8());
    // Descending in SQLite's order, whatever the IDs held (IDs made for rows
    // without one stand among them unordered).
    std::sort(points.begin(), points.end(), std::greater<>());
    points_ = std::move(points);
}
