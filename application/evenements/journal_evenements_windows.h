// The program's journal in the system log: TJournalEvenementsWindows writes
// notable events under a source named after the program file and the
// version year ("console 2024"), and opens the log viewer. The application
// registers it under IJournalEvenements.
//
//   journal->EcrireEvenement(u"Application"_qs, RS(I_JournalEvenements_RS_PrioriteWarning), titre, detail);
//     // a warning, identifier 10, text "Application\r\n<titre>\r\n<detail>\r\n"
//
// The level is one of the five level texts below (in the program's
// language); any other text writes an error. Writing never raises: an
// entry that the log does not take is lost. The log viewer is the program
// named by the machine setting "SOFTWARE\Orvane" / "VisionneuseJournal"
// (a program path or a name found in the PATH), "gnome-logs" without one;
// it is started from an argument vector, never through a shell.
// One thread at a time.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/journal_evenements.h"

#include <QString>

#include <memory>

namespace orvane {

OV_TEXTE_RESSOURCE(I_JournalEvenements_RS_PrioriteInfo, "Informations");
OV_TEXTE_RESSOURCE(I_JournalEvenements_RS_PrioriteWarning, "Avertissement");
OV_TEXTE_RESSOURCE(I_JournalEvenements_RS_PrioriteSuccesSecurite, "SuccesSecurite");
OV_TEXTE_RESSOURCE(I_JournalEvenements_RS_PrioriteEchecSecurite, "EchecSecurite");
OV_TEXTE_RESSOURCE(I_JournalEvenements_RS_PrioriteErreur, "Anomalie");

// The category whose entries carry identifier 10 (others 1).
inline constexpr char16_t kCategorieApplication[] = u"Application";
// The machine setting that names the log viewer, and the viewer without it.
inline constexpr char16_t kCleVisionneuseJournal[] = u"SOFTWARE\\Orvane";
inline constexpr char16_t kValeurVisionneuseJournal[] = u"VisionneuseJournal";
inline constexpr char16_t kVisionneuseJournalParDefaut[] = u"gnome-logs";

class IJournalEvenements : public virtual IInterface {
 public:
  OV_INTERFACE(IJournalEvenements, IInterface, "{BE4C30A3-9420-45EA-9283-8518D5A630CE}")
  // One entry: "<categorie>\r\n<titre>\r\n<detail>\r\n", its type from the level.
  virtual void EcrireEvenement(const QString& categorie, const QString& niveau, const QString& titre,
                               const QString& detail) = 0;
  // Starts the log viewer; true when it started. A failure to start raises
  // Exception "Impossible de lancer %0:s (%1:d - %2:s).".
  virtual bool AfficherObservateurEvenements() = 0;
};

class TJournalEvenementsWindows : public TObjetInterfacable, public IJournalEvenements {
 public:
  // The source is the program file's name and the identity's version year.
  explicit TJournalEvenementsWindows(IInformationApplication* identite);
  // The event type (1, 2, 4, 8, 16) of a level text.
  static uint16_t TypeEvenementDuNiveau(const QString& niveau);
  // The message identifier of a category.
  static uint32_t IdentifiantDeCategorie(const QString& categorie);

  void EcrireEvenement(const QString& categorie, const QString& niveau, const QString& titre,
                       const QString& detail) override;
  bool AfficherObservateurEvenements() override;

  const TEventLogger& Journal() const { return *FJournal; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::unique_ptr<TEventLogger> FJournal;
};

}  // namespace orvane
