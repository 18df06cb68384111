// Builds the database file that comes with the program: the schema, the
// header of the local game, the countries with their flags, the default
// theme and the demonstration game.
//
//   qv_makedb OUTPUT COUNTRIES_JSON FLAGS_DIR
//
// The result depends on the inputs only (fixed order, fixed seed, no time
// stamps). It is written to OUTPUT.tmp and renamed, so an interrupted run
// never leaves a half-built file behind.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "DemoGame.h"
#include "ThemeTexts.h"
#include "UnitGame.h"

namespace {

// Every flag is stored at exactly 46 × 34 pixels, whatever the proportions of the source picture.
constexpr int FlagWidth = 46;
constexpr int FlagHeight = 34;

// Dependent rows of a theme go with it; a trigger needs no foreign-key
// setting on the connection.
constexpr const char* Schema[] = {
    "create table games (_id integer primary key, title varchar(128) not null default '', "
    "white char(3), black char(3), yellow char(3), brown char(3), vexars integer not null default 1, "
    "freeze integer not null default 1, cooperative integer not null default 0, "
    "move integer not null default 7, first integer not null default 2)",

    "create table moves (_id integer primary key autoincrement, status integer not null, "
    "state_white integer not null, state_black integer not null, state_yellow integer not null, "
    "state_brown integer not null, vexar_white integer not null, vexar_black integer not null, "
    "vexar_yellow integer not null, vexar_brown integer not null, pawn_white integer not null, "
    "pawn_black integer not null, pawn_yellow integer not null, pawn_brown integer not null, "
    "draw integer not null, level_1 varchar(243), level_2 varchar(243), level_3 varchar(243), "
    "level_4 varchar(243), level_5 varchar(243), level_6 varchar(243), level_7 varchar(243), "
    "level_8 varchar(243), level_9 varchar(243), moves varchar(23))",

    "create table demo (_id integer primary key, status integer not null, "
    "state_white integer not null, state_black integer not null, state_yellow integer not null, "
    "state_brown integer not null, vexar_white integer not null, vexar_black integer not null, "
    "vexar_yellow integer not null, vexar_brown integer not null, pawn_white integer not null, "
    "pawn_black integer not null, pawn_yellow integer not null, pawn_brown integer not null, "
    "draw integer not null, level_1 varchar(243), level_2 varchar(243), level_3 varchar(243), "
    "level_4 varchar(243), level_5 varchar(243), level_6 varchar(243), level_7 varchar(243), "
    "level_8 varchar(243), level_9 varchar(243))",

    "create table themes (_id integer primary key autoincrement, rus varchar(128) not null, "
    "eng varchar(128) not null)",

    "create table pieces (_id integer primary key autoincrement, themes integer not null, "
    "pieces integer not null, rus text, eng text)",
    "create index pieces_theme on pieces (themes, pieces)",

    "create table hints (_id integer primary key autoincrement, themes integer not null, "
    "level integer not null, col integer not null, row integer not null, rus text, eng text)",
    "create index hints_cell on hints (themes, level, col, row)",

    "create trigger themes_delete after delete on themes begin "
    "delete from pieces where themes = old._id; delete from hints where themes = old._id; end",

    "create table country (_id char(3) primary key not null, flag blob not null)",
};

// Every failure becomes an exception; main catches it, prints it and removes the temporary file.
void Fail(const QString& What) { throw std::runtime_error(What.toStdString()); }

void Exec(QSqlQuery& q) {
  // lastQuery gives the prepared text, so the message names the statement that failed.
  if (!q.exec()) Fail(q.lastError().text() + " in: " + q.lastQuery());
}

void Run(QSqlDatabase& db, const QString& Sql) {
  QSqlQuery q(db);
  if (!q.exec(Sql)) Fail(q.lastError().text() + " in: " + Sql);
}

// A prepared query keeps its placeholders, so the callers bind and execute it once per row.
QSqlQuery Prepared(QSqlDatabase& db, const QString& Sql) {
  QSqlQuery q(db);
  if (!q.prepare(Sql)) Fail(q.lastError().text() + " in: " + Sql);
  return q;
}

QByteArray FlagPicture(const QString& File) {
  QImage image;
  if (!image.load(File)) Fail("Cannot read the flag " + File);
  // Converting to RGB32 drops any alpha channel before scaling, so every stored flag is opaque.
  image = image.convertToFormat(QImage::Format_RGB32)
              .scaled(FlagWidth, FlagHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The picture is encoded into memory; the PNG bytes go straight into the blob column.
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) Fail("Cannot encode the flag " + File);
  return bytes;
}

// Every country of the code list with a flag picture, in code order.
int InsertCountries(QSqlDatabase& db, const QString& CountriesJson, const QString& FlagsDir) {
  QFile file(CountriesJson);
  if (!file.open(QIODevice::ReadOnly)) Fail("Cannot read " + CountriesJson);
  // Only the array under the key "3166-1" of the top-level object is read. An unreadable document
  // gives an empty array, no rows, and so the count check below fails.
  const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value("3166-1").toArray();
  std::map<QString, QString> codes;  // alpha-3 -> alpha-2, sorted
  for (const QJsonValue& v : list) {
    const QJsonObject o = v.toObject();
    // A repeated alpha-3 code keeps the alpha-2 code of its last entry.
    codes[o.value("alpha_3").toString()] = o.value("alpha_2").toString();
  }
  QSqlQuery q = Prepared(db, "insert into country (_id, flag) values (:id, :flag)");
  int count = 0;
  // The map is ordered by alpha-3 code, so the rows go in one fixed order, whatever the order of
  // the JSON file.
  for (const auto& [alpha3, alpha2] : codes) {
    // Flag files are named by the lower-case alpha-2 code, e.g. "fr.png" for alpha-2 "FR".
    const QString flag = QDir(FlagsDir).filePath(alpha2.toLower() + ".png");
    if (alpha3.size() != 3 || !QFile::exists(flag)) continue;  // no picture: left out
    q.bindValue(":id", alpha3);
    q.bindValue(":flag", FlagPicture(flag));
    Exec(q);
    ++count;
  }
  // Too few flags aborts the whole build, because nothing is committed.
  if (count < 244) Fail(QString("Only %1 countries have a flag; at least 244 are needed").arg(count));
  return count;
}

// Writes the single theme with the fixed id 1, its seven piece texts (kinds 0..6) and one hint for
// each of the 9 × 9 × 9 = 729 cells; the pieces and hints rows refer to that id.
void InsertTheme(QSqlDatabase& db) {
  const TThemeText title = ThemeTitle();
  QSqlQuery t = Prepared(db, "insert into themes (_id, rus, eng) values (1, :rus, :eng)");
  t.bindValue(":rus", QString::fromStdString(title.Rus));
  t.bindValue(":eng", QString::fromStdString(title.Eng));
  Exec(t);

  QSqlQuery p = Prepared(db, "insert into pieces (themes, pieces, rus, eng) values (1, :kind, :rus, :eng)");
  for (int kind = 0; kind < 7; ++kind) {
    const TThemeText text = PieceText(kind);
    p.bindValue(":kind", kind);
    p.bindValue(":rus", QString::fromStdString(text.Rus));
    p.bindValue(":eng", QString::fromStdString(text.Eng));
    Exec(p);
  }

  QSqlQuery h = Prepared(db,
                         "insert into hints (themes, level, col, row, rus, eng) "
                         "values (1, :level, :col, :row, :rus, :eng)");
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TThemeText text = CellHintText(l, c, r);
        h.bindValue(":level", l);
        h.bindValue(":col", c);
        h.bindValue(":row", r);
        h.bindValue(":rus", QString::fromStdString(text.Rus));
        h.bindValue(":eng", QString::fromStdString(text.Eng));
        Exec(h);
      }
}

// The values for vexars, freeze, cooperative, move and first are the same as the column defaults
// of the games table.
void InsertHeader(QSqlDatabase& db) {
  Run(db,
      "insert into games (_id, title, white, black, yellow, brown, vexars, freeze, cooperative, move, first) "
      "values (1, 'Game', 'GBR', 'FRA', 'ITA', 'ESP', 1, 1, 0, 7, 2)");
}

// Builds the column list and the placeholder list in one pass, in the same order, so each value
// meets its column. That order is status, four state_, four vexar_ and four pawn_ columns, draw,
// then level_1..level_9. _id is not bound, so SQLite numbers the rows in the order the positions
// arrive.
int InsertDemo(QSqlDatabase& db) {
  static constexpr const char* Colors[4] = {"white", "black", "yellow", "brown"};
  QString columns = "status", values = ":status";
  for (const char* prefix : {"state_", "vexar_", "pawn_"})
    for (const char* color : Colors) {
      columns += QString(", %1%2").arg(prefix, color);
      values += QString(", :%1%2").arg(prefix, color);
    }
  columns += ", draw";
  values += ", :draw";
  for (int l = 1; l <= 9; ++l) {
    columns += QString(", level_%1").arg(l);
    values += QString(", :level_%1").arg(l);
  }
  QSqlQuery q = Prepared(db, QString("insert into demo (%1) values (%2)").arg(columns, values));
  int rows = 0;
  // Called once per stored position, first to last; the one prepared insert is re-bound for each
  // position.
  PlayDemoGame(DemoSeed, [&](const TGame& g) {
    q.bindValue(":status", g.Status);
    for (int i = 0; i < 4; ++i) {
      q.bindValue(QString(":state_%1").arg(Colors[i]), g.State[i]);
      q.bindValue(QString(":vexar_%1").arg(Colors[i]), g.VexarMovesLeft[i]);
      q.bindValue(QString(":pawn_%1").arg(Colors[i]), g.Pawn[i]);
    }
    q.bindValue(":draw", g.Draw);
    // Level index 0..8 goes into columns level_1..level_9.
    for (int l = 0; l < 9; ++l) q.bindValue(QString(":level_%1").arg(l + 1), QString::fromStdString(g.EncodeLevel(l)));
    Exec(q);
    ++rows;
  });
  return rows;
}

// All rows are written to the temporary file inside a single transaction; the finished file only
// replaces Output after commit, vacuum and close.
void Build(const QString& Output, const QString& CountriesJson, const QString& FlagsDir) {
  const QString temp = Output + ".tmp";
  // A temporary file left from an earlier run is removed, so the build always starts from an empty
  // database.
  QFile::remove(temp);
  {
    // The braces end the connection object's life before removeDatabase, which needs no
    // QSqlDatabase using the connection.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
    db.setDatabaseName(temp);
    if (!db.open()) Fail(db.lastError().text());
    if (!db.transaction()) Fail(db.lastError().text());
    for (const char* statement : Schema) Run(db, statement);
    InsertHeader(db);
    const int countries = InsertCountries(db, CountriesJson, FlagsDir);
    InsertTheme(db);
    const int demoRows = InsertDemo(db);
    if (!db.commit()) Fail(db.lastError().text());
    // Runs after commit, because SQLite does not vacuum inside a transaction; it compacts the
    // finished file.
    Run(db, "vacuum");
    db.close();
    // 729 is fixed: InsertTheme always writes one hint per cell.
    std::printf("%d countries, 729 hints, %d demonstration rows\n", countries, demoRows);
  }
  QSqlDatabase::removeDatabase("build");
  // rename() replaces the old file in one step.
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(Output).constData()) != 0)
    Fail("Cannot rename " + temp + " to " + Output);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The application object comes first, so the SQL driver and the argument list are available.
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT COUNTRIES_JSON FLAGS_DIR\n", argv[0]);
    // Exit code 2 marks wrong usage and 1 a failed build.
    return 2;
  }
  try {
    Build(args[1], args[2], args[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    QFile::remove(args[1] + ".tmp");
    return 1;
  }
  return 0;
}
