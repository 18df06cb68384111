/*
 * Loads a country's flag image from the database into a pixmap.
 */
#include "UnitOnlineLists.h"

#include <QByteArray>

#include "UnitDM.h"

QPixmap CountryFlagPicture(const QString& Code) {
  QPixmap picture;
  QByteArray data;
  if (DataModuleDM && DataModuleDM->CountryFlag(Code, data)) picture.loadFromData(data);
  return picture;
}
