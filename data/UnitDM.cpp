#include "UnitDM.h"

#include "UnitGame.h"

TDataModuleDM* DataModuleDM = nullptr;

TDataModuleDM::TDataModuleDM(QObject* Parent) : QObject(Parent), Game(TGame::GetGame()) {}

TDataModuleDM::~TDataModuleDM() = default;

void TDataModuleDM::DataModuleCreate() {}
void TDataModuleDM::DataModuleDestroy() {}
void TDataModuleDM::SaveGameParams(const QString&, const QString&, const QString&, const QString&, const QString&, int,
                                   int) {}
void TDataModuleDM::ClearMoves() {}
void TDataModuleDM::LoadLocalGame(int) {}
void TDataModuleDM::SaveLocalMove() {}
void TDataModuleDM::DeleteMovesAfter(int) {}
void TDataModuleDM::PlayDemo() {}
QString TDataModuleDM::CountryCodeAt(int) { return {}; }
bool TDataModuleDM::CountryFlag(const QString&, QByteArray&) { return false; }
