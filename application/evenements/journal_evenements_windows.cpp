/*
 * Writes application events to the Windows event log and opens the program that displays them. The
 * constructor prepares one logger, which serves each later entry; an entry's level becomes the
 * Windows event type, its category the event identifier, and its texts the message.
 */
#include "application/evenements/journal_evenements_windows.h"

#include "foundation/systeme/processus.h"
#include "foundation/systeme/registre.h"
#include "foundation/values/ligne_de_commande.h"

namespace orvane {

namespace {

constexpr uint32_t kIdentifiantApplication = 10;
constexpr uint32_t kIdentifiantAutre = 1;
constexpr char16_t kFinLigne[] = u"\r\n";

}  // namespace

TJournalEvenementsWindows::TJournalEvenementsWindows(IInformationApplication* identite)
    : TObjetInterfacable(true),
      FJournal(std::make_unique<TEventLogger>(
          TLigneDeCommande::ParamStr(0),
          identite ? identite->TexteAnneeVersion(identite->Version().VersionMajeure()) : QString())) {}

// The level is compared with the loaded resource texts, so callers must pass exactly those texts.
// Anything else, even an empty level, becomes 1, the error type of the Windows event log.
uint16_t TJournalEvenementsWindows::TypeEvenementDuNiveau(const QString& niveau) {
  if (niveau == I_JournalEvenements_RS_PrioriteInfo.Charger()) return 4;
  if (niveau == I_JournalEvenements_RS_PrioriteWarning.Charger()) return 2;
  if (niveau == I_JournalEvenements_RS_PrioriteSuccesSecurite.Charger()) return 8;
  if (niveau == I_JournalEvenements_RS_PrioriteEchecSecurite.Charger()) return 16;
  return 1;
}

uint32_t TJournalEvenementsWindows::IdentifiantDeCategorie(const QString& categorie) {
  return categorie == QString::fromUtf16(kCategorieApplication) ? kIdentifiantApplication : kIdentifiantAutre;
}

void TJournalEvenementsWindows::EcrireEvenement(const QString& categorie, const QString& niveau, const QString& titre,
                                                const QString& detail) {
  const QString fin = QString::fromUtf16(kFinLigne);
  // Each part ends with its own line break, so an empty detail still leaves an empty last line.
  const QString texte = categorie + fin + titre + fin + detail + fin;
  try {
    FJournal->LogMessage(texte, TypeEvenementDuNiveau(niveau), IdentifiantDeCategorie(categorie), 0);
  } catch (...) {
    // An entry that cannot be written is lost, never reported.
  }
}

bool TJournalEvenementsWindows::AfficherObservateurEvenements() {
  TRegistre registre;
  QString visionneuse =
      registre.LireClef(QString::fromUtf16(kCleVisionneuseJournal), QString::fromUtf16(kValeurVisionneuseJournal));
  // The registry value takes precedence; the default viewer serves when reading gives an empty
  // text.
  if (visionneuse.isEmpty()) visionneuse = QString::fromUtf16(kVisionneuseJournalParDefaut);
  return LancerProcessus(visionneuse, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
}

bool TJournalEvenementsWindows::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IJournalEvenements>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
