// What the windows of server play share beyond the list conventions of
// window/UnitLists.h: the flag picture of a country.
#pragma once

#include <QPixmap>
#include <QString>

// The flag of a country code from the database; a null picture when there
// is none.
QPixmap CountryFlagPicture(const QString& Code);
