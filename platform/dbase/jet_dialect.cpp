#include "platform/dbase/jet_dialect.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_vtab.h"
#include "platform/dbase/sql_functions.h"

namespace vestaro::dbase {

namespace {

using Kind = JetToken::Kind;

// Words of the statements' structure: never taken for a field, even when a table has one so named
// (asc and desc are decided by position instead).
const QSet<QString>& keywords() {
    static const QSet<QString> words = {
        "select", "distinct", "all",     "from",   "where", "group",  "by",      "having",    "order",
        "limit",  "offset",   "and",     "or",     "not",   "is",     "null",    "in",        "like",
        "glob",   "between",  "exists",  "case",   "when",  "then",   "else",    "end",       "as",
        "insert", "into",     "values",  "update", "set",   "delete", "union",   "intersect", "except",
        "join",   "inner",    "outer",   "left",   "right", "full",   "cross",   "natural",   "on",
        "using",  "escape",   "collate", "cast",   "true",  "false",  "default",
    };
    return words;
}

// Functions that make a SELECT an aggregate one.
const QSet<QString>& aggregates() {
    static const QSet<QString> names = {"sum",  "count", "avg",  "min",   "max",    "total",       "first",
                                        "last", "var",   "varp", "stdev", "stdevp", "group_concat"};
    return names;
}

[[noreturn]] void fail(const QString& what, const QString& statement) {
    throw DbError(QStringLiteral("Istruzione SQL non valida: %1. %2").arg(what, statementContext(statement)));
}

bool isIdentifierStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A #...# literal as ISO text; empty when it is not a date.
QString dateLiteral(const QString& text) {
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    if (!date.isValid()) date = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QList<JetToken> tokenize(const QString& s) {
    QList<JetToken> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (true) {
        const qsizetype blankStart = i;
        while (i < n && s[i].isSpace()) ++i;
        if (i >= n) break;
        JetToken token;
        token.leading = s.mid(blankStart, i - blankStart);
        const QChar c = s[i];
        if (isIdentifierStart(c)) {
            const qsizetype start = i;
            while (i < n && isIdentifierPart(s[i])) ++i;
            token.kind = Kind::Identifier;
            token.text = s.mid(start, i - start);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < n && s[i].isDigit()) ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit()) ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            token.kind = Kind::Number;
            token.text = s.mid(start, i - start);
        } else if (c == u'"' || c == u'\'') {
            token.kind = Kind::String;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        token.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text += s[i++];
            }
            if (!closed) fail(QStringLiteral("testo tra virgolette non chiuso"), s);
        } else if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0) fail(QStringLiteral("nome tra parentesi quadre non chiuso"), s);
            token.kind = Kind::Name;
            token.text = s.mid(i + 1, close - i - 1);
            if (token.text.trimmed().isEmpty()) fail(QStringLiteral("nome vuoto tra parentesi quadre"), s);
            i = close + 1;
        } else if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            if (close < 0) fail(QStringLiteral("data tra # non chiusa"), s);
            const QString literal = s.mid(i + 1, close - i - 1);
            token.kind = Kind::Date;
            token.text = dateLiteral(literal);
            if (token.text.isEmpty()) fail(QStringLiteral("data non valida #%1#").arg(literal), s);
            i = close + 1;
        } else if (c == u'?' || c == u':' || c == u'@' || c == u'$') {
            // SQLite numbers and names parameters so (?1 :a @a $a): bound values would go astray.
            qsizetype end = i + 1;
            while (end < n && (c == u'?' ? s[end].isDigit() : isIdentifierPart(s[end]))) ++end;
            if (end > i + 1)
                fail(QStringLiteral("parametro \"%1\" non ammesso: i parametri si scrivono ?")
                         .arg(s.mid(i, end - i)),
                     s);
            if (c != u'?') fail(QStringLiteral("carattere non valido \"%1\"").arg(c), s);
            token.kind = Kind::Parameter;
            token.text = QStringLiteral("?");
            ++i;
        } else if (s.mid(i, 2) == u"--" || s.mid(i, 2) == u"/*") {
            // A comment would hide the rest of the statement, a condition or a parameter with it.
            fail(QStringLiteral("commento \"%1\" non ammesso").arg(s.mid(i, 2)), s);
        } else {
            static const QStringList pairs = {"<>", "<=", ">=", "!=", "==", "||"};
            const QString two = s.mid(i, 2);
            if (pairs.contains(two)) {
                token.text = two;
                i += 2;
            } else if (QStringLiteral("=<>(),.*+-/%&;").contains(c)) {
                token.text = c;
                ++i;
            } else {
                fail(QStringLiteral("carattere non valido \"%1\"").arg(c), s);
            }
            token.kind = Kind::Symbol;
        }
        tokens.append(token);
    }
    // A closing ";" is allowed; anything after it is a second statement.
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == Kind::Symbol && tokens[t].text == u';') {
            if (t + 1 != tokens.size()) fail(QStringLiteral("una sola istruzione alla volta"), s);
            tokens.removeLast();
        }
    }
    if (tokens.isEmpty()) fail(QStringLiteral("istruzione vuota"), s);
    return tokens;
}

QString lower(const JetToken& token) {
    return token.kind == Kind::Identifier ? token.text.toLower() : QString();
}

bool isSymbol(const QList<JetToken>& tokens, qsizetype i, QStringView symbol) {
    return i >= 0 && i < tokens.size() && tokens[i].kind == Kind::Symbol && tokens[i].text == symbol;
}

bool isWord(const QList<JetToken>& tokens, qsizetype i, QStringView word) {
    return i >= 0 && i < tokens.size() && tokens[i].kind == Kind::Identifier &&
           tokens[i].text.compare(word, Qt::CaseInsensitive) == 0;
}

// A name token usable as a table or alias (a bare word that is no keyword, or a [name]).
bool isNameToken(const JetToken& token) {
    if (token.kind == Kind::Name) return true;
    return token.kind == Kind::Identifier && !keywords().contains(token.text.toLower()) &&
           token.text.compare(u"asc", Qt::CaseInsensitive) != 0 &&
           token.text.compare(u"desc", Qt::CaseInsensitive) != 0;
}

// True when the token closes a term, so that a following asc/desc is the sort keyword.
bool endsTerm(const JetToken& token) {
    switch (token.kind) {
        case Kind::Name:
        case Kind::String:
        case Kind::Number:
        case Kind::Date:
        case Kind::Parameter:
            return true;
        case Kind::Symbol:
            return token.text == u')';
        case Kind::Identifier: {
            const QString word = token.text.toLower();
            if (word == u"null" || word == u"true" || word == u"false" || word == u"end") return true;
            return !keywords().contains(word);
        }
    }
    return false;
}

QString quoteText(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

QString statementContext(const QString& statement) {
    return QStringLiteral("Istruzione: %1").arg(statement.simplified());
}

JetStatement::JetStatement(const QString& text) : text_(text), tokens_(tokenize(text)) {
    enum class State { Normal, ExpectTable, AfterTable, ExpectAlias, AfterAlias };
    State state = State::Normal;
    bool intoList = false;
    for (int i = 0; i < tokens_.size(); ++i) {
        const JetToken& token = tokens_[i];
        switch (state) {
            case State::ExpectTable:
                state = State::Normal;
                // "INSERT INTO t (fields)": the list follows the name; after FROM a "(" makes a function.
                if (isNameToken(token) && (intoList || !isSymbol(tokens_, i + 1, u"(")) &&
                    !isSymbol(tokens_, i + 1, u".")) {
                    tableTokens_.append(i);
                    state = State::AfterTable;
                    continue;
                }
                break;
            case State::AfterTable:
                state = State::Normal;
                if (isWord(tokens_, i, u"as")) {
                    state = State::ExpectAlias;
                    continue;
                }
                if (isSymbol(tokens_, i, u",")) {
                    state = State::ExpectTable;
                    continue;
                }
                if (isNameToken(token)) {
                    aliasTokens_.append(i);
                    state = State::AfterAlias;
                    continue;
                }
                break;
            case State::ExpectAlias:
                state = State::Normal;
                if (isNameToken(token)) {
                    aliasTokens_.append(i);
                    state = State::AfterAlias;
                    continue;
                }
                break;
            case State::AfterAlias:
                state = State::Normal;
                if (isSymbol(tokens_, i, u",")) {
                    state = State::ExpectTable;
                    continue;
                }
                break;
            case State::Normal:
                break;
        }
        const QString word = lower(token);
        if (word == u"from" || word == u"join" || word == u"into" || word == u"update")
            state = State::ExpectTable;
        intoList = word == u"into";
    }
}

QStringList JetStatement::tableNames() const {
    QStringList names;
    for (int index : tableTokens_) {
        const QString& name = tokens_[index].text;
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
    return names;
}

TranslatedQuery JetStatement::translate(const QList<JetTable>& tables) const {
    const QStringList written = tableNames();
    if (written.size() != tables.size()) fail(QStringLiteral("tabelle non risolte"), text_);
    QHash<QString, const JetTable*> tableOf;  // by written name, lower case
    for (qsizetype t = 0; t < tables.size(); ++t) {
        tableOf.insert(written[t].toLower(), &tables[t]);
        tableOf.insert(tables[t].name.toLower(), &tables[t]);
    }
    QHash<QString, QString> fieldOf;  // lower case -> as spelled in its table
    for (const JetTable& table : tables)
        for (const FieldDef& field : table.fields)
            if (!fieldOf.contains(field.name.toLower())) fieldOf.insert(field.name.toLower(), field.name);

    TranslatedQuery result;
    for (const JetTable& table : tables) result.tables.append(table.name);

    QHash<QString, FieldType> typeOf;  // lower case -> type, of the first table that has it
    for (const JetTable& table : tables)
        for (const FieldDef& field : table.fields)
            if (!typeOf.contains(field.name.toLower())) typeOf.insert(field.name.toLower(), field.type);

    QStringList pieces;
    pieces.reserve(tokens_.size());
    // A call of four tokens (name, "(", argument, ")") written as one piece: a piece per token still.
    const auto callAsOnePiece = [&](const QString& piece) {
        pieces.append(piece);
        for (int k = 0; k < 3; ++k) pieces.append(QString());
    };
    for (int i = 0; i < tokens_.size(); ++i) {
        const JetToken& token = tokens_[i];
        // datevalue of a date field is the field itself ('yyyy-mm-dd' or Null): no call per row.
        if (isWord(tokens_, i, u"datevalue") && isSymbol(tokens_, i + 1, u"(") &&
            isSymbol(tokens_, i + 3, u")") &&
            (tokens_[i + 2].kind == Kind::Identifier || tokens_[i + 2].kind == Kind::Name) &&
            typeOf.value(tokens_[i + 2].text.toLower(), FieldType::Character) == FieldType::Date) {
            callAsOnePiece(token.leading + quoteName(fieldOf.value(tokens_[i + 2].text.toLower())));
            i += 3;
            continue;
        }
        // datevalue of a text is a constant: its date written once, a bound SQLite knows when it
        // plans the statement (the module then tests it alone). A text that is no date keeps its call.
        if (isWord(tokens_, i, u"datevalue") && isSymbol(tokens_, i + 1, u"(") &&
            isSymbol(tokens_, i + 3, u")") && tokens_[i + 2].kind == Kind::String) {
            const QByteArray text = tokens_[i + 2].text.toUtf8();
            if (const std::optional<QDate> date = dateOfText(text.constData(), int(text.size()));
                date && date->year() >= 1 && date->year() <= 9999) {
                callAsOnePiece(token.leading + quoteText(date->toString(Qt::ISODate)));
                i += 3;
                continue;
            }
        }
        const JetToken* previous = i > 0 ? &tokens_[i - 1] : nullptr;
        QString piece;
        switch (token.kind) {
            case Kind::String:
                piece = quoteText(token.text);
                break;
            case Kind::Date:
                piece = quoteText(token.text);
                break;
            case Kind::Number:
            case Kind::Parameter:
                piece = token.text;
                break;
            case Kind::Symbol:
                if (token.text == u'&')
                    piece = QStringLiteral("||");
                else if (token.text == u'*' && previous && lower(*previous) == u"delete")
                    piece.clear();  // Jet's "DELETE * FROM t"
                else
                    piece = token.text;
                break;
            case Kind::Identifier:
            case Kind::Name: {
                const QString word = token.text.toLower();
                const bool bare = token.kind == Kind::Identifier;
                const auto field = fieldOf.constFind(word);
                if (tableTokens_.contains(i)) {
                    piece = quoteName(tableOf.value(word)->name);
                } else if (aliasTokens_.contains(i)) {
                    piece = bare ? token.text : quoteName(token.text);
                } else if (bare && isSymbol(tokens_, i + 1, u"(")) {
                    // A function; left and right are also join keywords for SQLite.
                    piece = word == u"left" || word == u"right" ? quoteName(token.text) : token.text;
                } else if (bare && (word == u"asc" || word == u"desc")) {
                    piece = (previous && endsTerm(*previous)) || field == fieldOf.cend() ? token.text
                                                                                         : quoteName(*field);
                } else if (bare && word == u"mod" && previous && endsTerm(*previous) &&
                           field == fieldOf.cend()) {
                    piece = QStringLiteral("%");
                } else if (bare && keywords().contains(word)) {
                    piece = token.text;
                } else if (isSymbol(tokens_, i + 1, u".") && tableOf.contains(word)) {
                    piece = quoteName(tableOf.value(word)->name);
                } else if (field != fieldOf.cend()) {
                    piece = quoteName(*field);
                } else {
                    piece = bare ? token.text : quoteName(token.text);
                }
                break;
            }
        }
        pieces.append(token.leading + piece);
    }
    result.sql = pieces.join(QString()).trimmed();

    // The count of all a table's rows is the count of its live records, taken in one pass over the
    // records (dbf_live_records) rather than a row at a time through SQLite; the column keeps the
    // name SQLite gives it.
    if (tokens_.size() == 7 && tables.size() == 1 && isWord(tokens_, 0, u"select") &&
        isWord(tokens_, 1, u"count") && isSymbol(tokens_, 2, u"(") && isSymbol(tokens_, 3, u"*") &&
        isSymbol(tokens_, 4, u")") && isWord(tokens_, 5, u"from") && tableTokens_ == QList<int>{6}) {
        const QString column = (pieces[1] + pieces[2] + pieces[3] + pieces[4]).trimmed();
        result.sql = QStringLiteral("SELECT dbf_live_records(%1) AS %2")
                         .arg(quoteText(tables.first().name), quoteName(column));
        return result;
    }

    // The single-table analysis: SELECT [ALL] plain fields or * FROM one table [alias]
    // [WHERE ...] [ORDER BY ...], without subqueries, grouping, aggregates or DISTINCT.
    if (!isWord(tokens_, 0, u"select") || tables.size() != 1 || tableTokens_.size() != 1) return result;
    int from = -1;
    int depth = 0;
    for (int i = 1; i < tokens_.size(); ++i) {
        const JetToken& token = tokens_[i];
        const QString word = lower(token);
        if (isSymbol(tokens_, i, u"(")) ++depth;
        if (isSymbol(tokens_, i, u")")) --depth;
        if (word == u"select" || word == u"distinct" || word == u"group" || word == u"having" ||
            word == u"union" || word == u"intersect" || word == u"except" || word == u"join")
            return result;
        if (aggregates().contains(word) && isSymbol(tokens_, i + 1, u"(")) return result;
        if (depth == 0 && from < 0 && word == u"from") from = i;
    }
    if (from < 0 || tableTokens_.first() != from + 1) return result;
    int after = from + 2;
    if (isWord(tokens_, after, u"as")) ++after;
    if (aliasTokens_.contains(after)) ++after;
    if (after < tokens_.size() && !isWord(tokens_, after, u"where") && !isWord(tokens_, after, u"order") &&
        !isWord(tokens_, after, u"limit"))
        return result;

    const JetTable& table = tables.first();
    const QString alias = aliasTokens_.isEmpty() ? QString() : tokens_[aliasTokens_.first()].text.toLower();
    int start = isWord(tokens_, 1, u"all") ? 2 : 1;
    QStringList columns;
    while (start < from) {
        int end = start;
        while (end < from && !isSymbol(tokens_, end, u",")) ++end;
        int item = start;
        if (end - start == 3 && isSymbol(tokens_, start + 1, u".")) {
            const QString qualifier = tokens_[start].text.toLower();
            if (qualifier != table.name.toLower() && qualifier != tokens_[from + 1].text.toLower() &&
                qualifier != alias)
                return result;
            item = start + 2;
        } else if (end - start != 1) {
            return result;
        }
        const JetToken& column = tokens_[item];
        if (isSymbol(tokens_, item, u"*")) {
            for (const FieldDef& field : table.fields) columns.append(field.name);
        } else if (column.kind == Kind::Identifier || column.kind == Kind::Name) {
            const int index = [&] {
                for (int f = 0; f < table.fields.size(); ++f)
                    if (table.fields[f].name.compare(column.text, Qt::CaseInsensitive) == 0) return f;
                return -1;
            }();
            if (index < 0) return result;
            columns.append(table.fields[index].name);
        } else {
            return result;
        }
        start = end + 1;
    }
    if (columns.isEmpty()) return result;

    result.singleTable = true;
    result.columns = columns;
    result.keySql =
        (QStringLiteral("SELECT rowid") + QStringList(pieces.mid(from)).join(QString())).trimmed();
    return result;
}

}  // namespace vestaro::dbase
