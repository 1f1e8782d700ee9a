#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dbase/field.h"

namespace vestaro::dbase {

class Connection;

// A query result over a connection: a whole table by name, or a SELECT of the dialect.
//
// A result that reads one table's records (no grouping, aggregates or DISTINCT) keeps only the
// record numbers of its rows and reads the values live from the table, so every write through any
// dynaset is seen at the next read; such a result is updatable. Any other result is a snapshot.
// Every failure throws DbError; a failed open leaves the caller's previous dynaset untouched.
class Dynaset {
public:
    using Bookmark = quint32;  // the record number, stable for the life of the table

    // source: a table name ("homebil") or a SELECT ("select * from homebil where tit = ?").
    static std::unique_ptr<Dynaset> open(const std::shared_ptr<Connection>& connection, const QString& source,
                                         const QVariantList& params = {});

    ~Dynaset();
    Dynaset(const Dynaset&) = delete;
    Dynaset& operator=(const Dynaset&) = delete;

    bool isOpen() const;
    void close();  // idempotent
    bool updatable() const;

    // Moving. An empty result is at both BOF and EOF.
    void moveFirst();
    void moveLast();
    void moveNext();      // past the last row: EOF
    void movePrevious();  // before the first row: BOF
    bool eof() const;
    bool bof() const;
    int recordCount() const;       // every row of the result, always complete
    int absolutePosition() const;  // 0-based row of the current record; -1 without one

    // Finding: criteria is a WHERE condition of the dialect ("tax = 5,5" is not one: use params).
    // FindFirst searches from the first row, FindNext from the row after the current one.
    // On no match the position is unchanged and noMatch() is true.
    bool findFirst(const QString& criteria, const QVariantList& params = {});
    bool findNext(const QString& criteria, const QVariantList& params = {});
    bool noMatch() const;

    Bookmark bookmark() const;        // of the current record; throws without one
    void setBookmark(Bookmark mark);  // makes that record current; throws if it is not in the result
    Bookmark lastModified() const;    // the record last added or updated through this dynaset

    // Fields of the result, in their order.
    int fieldCount() const;
    const FieldDef& field(int index) const;
    int fieldIndex(const QString& name) const;  // ignoring case; -1 when missing

    // Values of the current record (throw without a current record or for an unknown field).
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return !value(name).isValid(); }

    // Writing (updatable results only). AddNew starts a blank record, Edit the current one;
    // setValue changes the buffer; Update writes it; CancelUpdate drops it. After Update of a new
    // record, the current record is the one that was current before AddNew.
    void addNew();
    void edit();
    void setValue(int index, const QVariant& value);
    void setValue(const QString& name, const QVariant& value);
    void update();
    void cancelUpdate();
    bool editing() const;
    // Marks the current record deleted; afterwards there is no current record until the next move.
    void deleteRecord();

private:
    struct Impl;
    explicit Dynaset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace vestaro::dbase
