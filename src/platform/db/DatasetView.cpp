/*
 * Builds the rows a dataset shows from the rows it holds. It applies a filter of
 * field-equals-value terms, an order over the index fields and, when a master source and master
 * fields are set, a range that keeps only rows whose index fields equal the master's current
 * values. FRows holds the rows read, FOrder a sorted copy that PrepareOrder keeps until
 * FOrderValid is cleared, and FView the visible rows with FCur as the position in it. PrepareRange
 * turns the last master values into FRangeValues, which RebuildView either binary-searches in
 * FOrder or tests row by row. The setters and MasterChanged drop these caches and then either
 * rebuild the view or read the rows again.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/DatasetInternal.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// True for the signed and unsigned integer types up to 32 bits and for LongLong; ULongLong is not
// listed and goes on to the later comparisons.
bool IsInteger(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::UInt: return true;
    default: return false;
    }
}

// Three-way order used both for sorting and for the range search. Null or invalid values come
// first and equal each other, LongLong pairs are compared directly, and equal values give 0. The
// remaining cases are decided by currency, date-time, exact integer, numeric and finally
// case-sensitive string order, so once ValuesEqual says no the result is only ever -1 or 1.
int CompareForSort(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType ta = a.metaType();
    // Fast path for the common pair of 64-bit keys, read straight from the variant storage without
    // any conversion.
    if (ta.id() == QMetaType::LongLong && b.metaType() == ta) {
        const qint64 x = *static_cast<const qint64*>(a.constData()), y = *static_cast<const qint64*>(b.constData());
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (ValuesEqual(a, b)) return 0;
    const QMetaType cur = QMetaType::fromType<rtl::Currency>();
    if (a.metaType() == cur || b.metaType() == cur)
        return rtl::Currency::FromVariant(a) < rtl::Currency::FromVariant(b) ? -1 : 1;
    if (a.metaType().id() == QMetaType::QDateTime) return a.toDateTime() < b.toDateTime() ? -1 : 1;
    // integers exactly: a double holds no more than 53 bits
    if (IsInteger(a.metaType()) && IsInteger(b.metaType())) return a.toLongLong() < b.toLongLong() ? -1 : 1;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), dbv = b.toDouble(&okB);
    // A string holding digits still sorts as text, so '10' comes before '9'.
    if (okA && okB && a.metaType().id() != QMetaType::QString) return da < dbv ? -1 : 1;
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0 ? -1 : 1;
}

}  // namespace

bool Dataset::IsRangeLink() const
{
    // A master link becomes a range over the index only when index fields are set as well; master
    // fields alone give no range here.
    return FMasterSource && !FMasterFields.isEmpty() && !FIndexFieldNames.isEmpty();
}

// Lets the setters and MasterChanged choose between reading the rows again and only rebuilding the
// view.
bool Dataset::NarrowsRange() const
{
    // SQLite's own statements, on declared data fields, the range being the whole index (the range's rows
    // then need no order of their own)
    if (!IsRangeLink() || IsMemory() || FAppendOnly || !FConnection || !FConnection->SqliteHandle() ||
        FConnection->SqlDialect() != DialectKind::SQLite || !HasDeclaredDataFields())
        return false;
    const QStringList index = FIndexFieldNames.split(u';', Qt::SkipEmptyParts);
    // With index 'A;B' under master 'X', the range covers only A, and the rows of one A would
    // still need sorting by B, so no narrowing is done.
    if (index.size() != FMasterFields.split(u';', Qt::SkipEmptyParts).size()) return false;
    for (const QString& n : index) {
        const Field* f = FindField(n.trimmed());
        if (!f || f->Kind() != FieldKind::Data) return false;
    }
    return true;
}

// The rows again from the select, for the link as it now is: one range, or every row.
void Dataset::ReadRowsAgain()
{
    FCursor.reset();
    ClearRows();
    FFetchedCount = 0;
    FRangeValid = false;
    // Cleared before the cursor opens, so the test below sees no value left over from an earlier
    // read.
    FNarrowed = false;
    // Taken now, so PrepareRange and MasterChanged compare against the values this read used.
    FLastMasterValues = MasterValues();
    if (!IsMemory()) OpenCursor();
    if (FAppendOnly) FCursor.reset();
    // An index needs every row in order to sort; a narrowed read holds only the range, so its rows
    // keep coming on demand.
    if (!FIndexFieldNames.isEmpty() && !FNarrowed) FetchAll();
    RebuildView(false);
    ShowFromFirstRow();
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

// Returns one value per master field name, in the order named. Each value is null while the master
// is missing, closed or without a current row, so the list length always matches the name count.
QVariantList Dataset::MasterValues() const
{
    QVariantList vals;
    const QStringList names = FMasterFields.split(u';', Qt::SkipEmptyParts);
    Dataset* master = FMasterSource ? FMasterSource->DataSet() : nullptr;
    for (const QString& n : names) {
        if (!master || !master->Active() || !master->ActiveRow()) {
            vals << QVariant();
            continue;
        }
        vals << master->FieldByName(n.trimmed()).Value();
    }
    return vals;
}

// Const, but fills the cached FIndexFields and FRangeValues once until FRangeValid is cleared. The
// range takes the first min(index fields, master values) fields, each master value converted to
// its index field's type. For example, index 'CustId;Date' under master 'Id' gives one range
// value, so only CustId is matched.
void Dataset::PrepareRange() const
{
    if (FRangeValid) return;
    FIndexFields.clear();
    FRangeValues.clear();
    if (!FIndexFieldNames.isEmpty()) FIndexFields = ParseFieldList(FIndexFieldNames);
    if (IsRangeLink())
        for (size_t i = 0; i < FIndexFields.size() && i < size_t(FLastMasterValues.size()); ++i)
            FRangeValues << FIndexFields[i]->Convert(FLastMasterValues[int(i)]);
    FRangeValid = true;
}

// Copies every held row into FOrder and stable-sorts it by the index fields, so rows with equal
// keys keep their read order. PrepareRange runs first because the comparator reads FIndexFields.
void Dataset::PrepareOrder()
{
    if (FOrderValid) return;
    PrepareRange();
    FOrder.clear();
    FOrder.reserve(FRows.size());
    FOrder.insert(FOrder.end(), FRows.begin(), FRows.end());
    const std::vector<Field*>& idx = FIndexFields;
    auto less = [&](Row* a, Row* b) {
        for (Field* f : idx) {
            const int c = CompareForSort(a->Values[size_t(f->FIndex)], b->Values[size_t(f->FIndex)]);
            if (c != 0) return c < 0;
        }
        return false;
    };
    // rows often come in index order already (the select's own order)
    if (!std::is_sorted(FOrder.begin(), FOrder.end(), less)) std::stable_sort(FOrder.begin(), FOrder.end(), less);
    FOrderValid = true;
}

// The row against the range link's values, field by field in index order.
int Dataset::CompareToRange(const Row& row) const
{
    // Only the range's fields are compared, which are a prefix of the index, so rows that differ
    // only in later index fields compare 0 and all fall inside the range.
    for (int i = 0; i < FRangeValues.size(); ++i) {
        const int c = CompareForSort(row.Values[size_t(FIndexFields[size_t(i)]->FIndex)], FRangeValues[i]);
        if (c != 0) return c;
    }
    return 0;
}

bool Dataset::MatchesFilter(const Row& row) const
{
    // Every term must hold; an empty term list lets every row through.
    for (const auto& [f, v] : FFilterTerms)
        if (!ValuesEqual(row.Values[size_t(f->FIndex)], v)) return false;
    return true;
}

// Used by the row-by-row path of RebuildView; here the range is tested with ValuesEqual rather
// than with the sort order.
bool Dataset::RowVisible(const Row& row) const
{
    if (FFiltered && !MatchesFilter(row)) return false;
    if (IsRangeLink()) {
        PrepareRange();
        for (int i = 0; i < FRangeValues.size(); ++i)
            if (!ValuesEqual(row.Values[size_t(FIndexFields[size_t(i)]->FIndex)], FRangeValues[i])) return false;
    }
    return true;
}

void Dataset::RebuildView(bool keepPosition)
{
    // The current row is kept by pointer, since its index changes with the new view.
    Row* current = keepPosition && FCur >= 0 && FCur < int(FView.size()) ? FView[size_t(FCur)] : nullptr;
    FView.clear();
    // Rows in index order come from the kept order (a range link takes its stretch of it); a pending new row
    // or an index over calculated or lookup fields is sorted afresh.
    bool kept = !FIndexFieldNames.isEmpty() && !FInsertRow;
    if (kept) {
        PrepareRange();
        for (const Field* f : FIndexFields)
            if (f->Kind() != FieldKind::Data) kept = false;
    }
    if (kept) {
        PrepareOrder();
        auto first = FOrder.begin(), last = FOrder.end();
        if (IsRangeLink()) {
            // lower_bound finds the first row not below the range and upper_bound the first row
            // above it. Both need FOrder sorted by the same CompareForSort on the same fields,
            // which PrepareOrder provides. For example, keys 1,2,2,3 with range value 2 give the
            // stretch of the two 2s.
            first =
                std::lower_bound(FOrder.begin(), FOrder.end(), 0, [&](Row* r, int) { return CompareToRange(*r) < 0; });
            last = std::upper_bound(first, FOrder.end(), 0, [&](int, Row* r) { return CompareToRange(*r) > 0; });
        }
        // the stretch's rows match the range link (its order compares equal exactly where the values are
        // equal): only a filter is left to test
        for (auto it = first; it != last; ++it)
            if (!FFiltered || MatchesFilter(**it)) FView.push_back(*it);
    } else {
        // Unsorted or non-data index: every held row is tested, and a pending insert row is always
        // shown whatever its values.
        for (Row* r : FRows)
            if (r == FInsertRow || RowVisible(*r)) FView.push_back(r);
    }
    if (!FIndexFieldNames.isEmpty() && !kept) {
        // Sorted afresh each time, with a freshly parsed field list rather than the cached one.
        const std::vector<Field*> idx = ParseFieldList(FIndexFieldNames);
        std::stable_sort(FView.begin(), FView.end(), [&](Row* a, Row* b) {
            for (Field* f : idx) {
                const int c = CompareForSort(a->Values[size_t(f->FIndex)], b->Values[size_t(f->FIndex)]);
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    // The old row keeps its place if it is still visible; otherwise the view starts at the first
    // row, or FCur is -1 when nothing is shown.
    FCur = -1;
    if (current) FCur = ViewIndexOf(current);
    if (FCur < 0 && !FView.empty()) FCur = 0;
}

int Dataset::ViewIndexOf(const Row* row) const
{
    // Linear search; returns -1 when the row is not in the view.
    for (size_t i = 0; i < FView.size(); ++i)
        if (FView[i] == row) return int(i);
    return -1;
}

void Dataset::ApplyMasterValues(Row& row)
{
    // Copies the master's current values into a row. Under a range link they go into the index
    // fields, position by position; otherwise into fields named like the master fields. Missing
    // fields, non-data fields and null master values are skipped, and each field that is set is
    // marked changed.
    if (!FMasterSource || FMasterFields.isEmpty()) return;
    const QStringList masterNames = FMasterFields.split(u';', Qt::SkipEmptyParts);
    const QStringList detailNames = IsRangeLink() ? FIndexFieldNames.split(u';', Qt::SkipEmptyParts) : masterNames;
    const QVariantList vals = MasterValues();
    for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
        Field* f = FindField(detailNames[i].trimmed());
        if (!f || f->Kind() != FieldKind::Data || vals.value(i).isNull()) continue;
        row.Values[size_t(f->FIndex)] = f->Convert(vals.value(i));
        FChanged[size_t(f->FIndex)] = true;
    }
}

// ---- filter, index, master ----------------------------------------------------------------------------------

void Dataset::ParseFilter()
{
    // Accepts only terms of the form field = 'text' or field = number, with the name optionally
    // bracketed and the terms joined by 'and' in any case. For example, "[Name] = 'O''Neil' and
    // Qty = 5" gives Name = O'Neil and Qty = 5. Any other term throws with the whole filter text.
    FFilterTerms.clear();
    const QString text = FFilter.trimmed();
    if (text.isEmpty()) return;
    static const QRegularExpression andSplit(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(
        QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*=\\s*(?:'((?:[^']|'')*)'|(-?\\d+(?:\\.\\d+)?))\\s*$"));
    for (const QString& part : text.split(andSplit)) {
        const QRegularExpressionMatch m = term.match(part);
        if (!m.hasMatch())
            throw EDatabaseError(DisplayName() + QStringLiteral("Invalid filter expression: %1").arg(FFilter));
        Field& f = FieldByName(m.captured(1));
        // When group 2 has started the value is quoted text; a number stays a string here and the
        // field's Convert gives it its type.
        QVariant v = m.capturedStart(2) >= 0
                         ? QVariant(m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'")))
                         : QVariant(m.captured(3));
        FFilterTerms.emplace_back(&f, f.Convert(v));
    }
}

void Dataset::SetFilter(const QString& text)
{
    // Any pending edit is stored or checked first. While the dataset is closed or unfiltered the
    // text is only kept, and it is parsed when filtering is turned on.
    if (Active()) CheckBrowseMode();
    FFilter = text;
    if (Active() && FFiltered) {
        ParseFilter();
        RebuildView(false);
        ShowFromFirstRow();
        Notify(int(DataEvent::DataSetChanged));
        Scrolled();
    }
}

void Dataset::SetFiltered(bool on)
{
    if (on == FFiltered) return;
    if (Active()) CheckBrowseMode();
    FFiltered = on;
    if (!Active()) return;
    if (on) ParseFilter();
    // Turning the filter off keeps the current row; turning it on starts at the first matching
    // row.
    RebuildView(!on);
    EnsureRow(0);
    if (on) FCur = FView.empty() ? -1 : 0;
    FBof = FCur <= 0;
    FEof = FView.empty();
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

void Dataset::SetIndexFieldNames(const QString& v)
{
    if (v == FIndexFieldNames) return;
    if (Active()) CheckBrowseMode();
    FIndexFieldNames = v;
    FRangeValid = false;
    FOrderValid = false;
    if (!Active()) return;
    ParseFieldList(v);
    // A narrowed read holds only one range in the old index's terms, and the new index may narrow
    // where the old one could not, so both cases read the rows again.
    if (FNarrowed || NarrowsRange()) {
        ReadRowsAgain();
        return;
    }
    // rows in an order of their own need all of them; in the select's order they keep coming on demand
    if (!v.isEmpty()) FetchAll();
    RebuildView(true);
    Notify(int(DataEvent::DataSetChanged));
}

void Dataset::SetMasterFields(const QString& v)
{
    if (v == FMasterFields) return;
    FMasterFields = v;
    FRangeValid = false;
    // Only a read that is, or would be, narrowed is redone here; otherwise only the cached range
    // is dropped.
    if (Active() && (FNarrowed || NarrowsRange())) {
        CheckBrowseMode();
        ReadRowsAgain();
    }
}

void Dataset::SetMasterSource(DataSource* ds)
{
    if (ds == FMasterSource) return;
    // A dataset cannot be its own master; the detail is moved from the old source's list to the
    // new one's.
    if (ds && ds->DataSet() == this)
        throw EDatabaseError(DisplayName() + QStringLiteral("A dataset cannot be its own master"));
    if (FMasterSource) FMasterSource->RemoveDetail(this);
    FMasterSource = ds;
    FRangeValid = false;
    if (FMasterSource) FMasterSource->AddDetail(this);
    if (Active() && (FNarrowed || NarrowsRange())) {
        CheckBrowseMode();
        ReadRowsAgain();
    }
}

void Dataset::MasterChanged(const Field* field)
{
    // Nothing happens while the dataset is inactive, during a change already in progress, or
    // without a master link. A change to one field matters only when it is one of the master
    // fields, matched by case-insensitive name; a null field stands for any change.
    if (!Active() || FInMasterChange || !FMasterSource || FMasterFields.isEmpty()) return;
    if (field) {
        bool relevant = false;
        for (const QString& n : FMasterFields.split(u';', Qt::SkipEmptyParts))
            if (n.trimmed().compare(field->FieldName(), Qt::CaseInsensitive) == 0) relevant = true;
        if (!relevant) return;
    }
    const QVariantList vals = MasterValues();
    // Unchanged values, such as a master moving between rows with the same key, leave the rows and
    // the position alone.
    bool same = vals.size() == FLastMasterValues.size();
    for (int i = 0; same && i < vals.size(); ++i) same = ValuesEqual(vals[i], FLastMasterValues[i]);
    if (same) return;
    // Set while the edit is stored or cancelled and the rows are reloaded, so a notification
    // raised in the meantime returns at once; the catch clears it before rethrowing.
    FInMasterChange = true;
    try {
        // a master that closes takes the pending edit with it; one that moves stores it first
        if (FMasterSource->DataSet() && FMasterSource->DataSet()->Active())
            CheckBrowseMode();
        else
            Cancel();
        FLastMasterValues = vals;
        FRangeValid = false;
        // An in-memory range over all held rows needs only a new stretch of the view; otherwise
        // the cursor is reopened for the new master values.
        if (IsRangeLink() && !FNarrowed && !NarrowsRange()) {
            RebuildView(false);
        } else {
            FCursor.reset();
            ClearRows();
            if (!IsMemory()) OpenCursor();
            if (FAppendOnly) FCursor.reset();
            RebuildView(false);
        }
        ShowFromFirstRow();
    } catch (...) {
        FInMasterChange = false;
        throw;
    }
    FInMasterChange = false;
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

}  // namespace db
