#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dbase/field.h"
#include "platform/dbase/sql_session.h"

namespace vestaro::dbase {

// One lexical unit of a statement of the dialect.
struct JetToken {
    enum class Kind {
        Identifier,  // bare name or keyword: text as written
        Name,        // [bracketed] name: text without the brackets
        String,      // "..." or '...' literal: text unquoted
        Number,      // digits, "." decimals, exponent
        Date,        // #...# literal: text as ISO yyyy-mm-dd
        Parameter,   // ?
        Symbol,      // operator or punctuation: <> <= >= != || = < > ( ) , . * + - / % &
    };
    Kind kind = Kind::Symbol;
    QString text;
    QString leading;  // the blanks before the token, kept in the translation
};

// A table a statement names, with what translating needs to know of it.
struct JetTable {
    QString name;      // as spelled on disk
    FieldList fields;  // in file order
};

// A statement of the Jet dialect the system writes, read by a tokenizer (never by substitution):
//  - "double" and 'single' quoted literals (the quote doubled inside) become SQLite '...' literals;
//  - [bracketed] names and every bare name that is a field of the statement's tables become
//    "quoted" names spelled as in the table; table names become "quoted" names spelled as on disk;
//  - ASC/DESC right after a term are keywords, elsewhere a field of that name ("order by desc");
//  - #date# literals (yyyy-mm-dd or mm/dd/yyyy) become 'yyyy-mm-dd'; & joins texts (||);
//    mod is %; "DELETE * FROM t" drops the *; "?" parameters pass through;
//  - comments (-- and /* */) and numbered or named parameters (?1 :a @a $a), which SQLite would
//    read so, are refused; inside literals and [names] these characters are text.
// Every failure throws DbError with an Italian message naming what is wrong.
class JetStatement {
public:
    explicit JetStatement(const QString& text);

    const QString& text() const { return text_; }
    const QList<JetToken>& tokens() const { return tokens_; }

    // The tables the statement names (FROM, JOIN, INTO, UPDATE), as written, in order, each once
    // ignoring case.
    QStringList tableNames() const;

    // The SQLite text and the single-table analysis; tables holds one entry per tableNames() entry,
    // in the same order.
    TranslatedQuery translate(const QList<JetTable>& tables) const;

private:
    QString text_;
    QList<JetToken> tokens_;
    QList<int> tableTokens_;  // indexes of the tokens in table position
    QList<int> aliasTokens_;  // indexes of table aliases
};

// "Istruzione SQL non valida" with the statement's text, for error messages.
QString statementContext(const QString& statement);

}  // namespace vestaro::dbase
