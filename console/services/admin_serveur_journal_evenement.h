// The operations journal (TAdminServeurJournalEvenement): one XML file of
// events, "JournalOperations.xml" in "Journaux/JournalOperations" of the
// data folder, whose oldest events move into numbered older files
// "JournalOperations_%d.xml" as it grows. The application object registers
// it under IAdminJournalEvenement; it is also a source of the event journal
// viewer (ISourceJournalEvenements), page by page from the current file.
//
//   IPtr<IAdminJournalEvenement> j(Creer<TAdminServeurJournalEvenement>(dossiers));
//   j->AjouterEvenement({u"TRACE"_qs}, 2, texte);      // saved at once, never raises
//   j->GetJournal({u"HIST"_qs}, 1);                    // the newest older file
//
// The current file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ROOT><JOURNAUXPRECEDENTS INDICEMAX="2"><JOURNAL>JournalOperations_2.xml</JOURNAL>...
//     </JOURNAUXPRECEDENTS><EVENTS><EVENT><CATEGORIE>TRACE</CATEGORIE><STATUT>2</STATUT>
//     <MESSAGE>...</MESSAGE><DATE>2024-03-05T08:05:00.123+01:00</DATE></EVENT>...</EVENTS></ROOT>
//
// older files hold ROOT with EVENTS only. The whole current document stays
// in memory and each addition replaces the file atomically. Main thread only.
#pragma once

#include "application/evenements/admin_journal_evenement.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_dossiers.h"
#include "platform/systeme/dom_xml.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

class TAdminServeurJournalEvenement : public TObjetInterfacable,
                                      public IAdminJournalEvenement,
                                      public ISourceJournalEvenements {
 public:
  // The local date and time of an addition (its offset from UTC is written too).
  using THorloge = std::function<QDateTime()>;

  struct TypeParametres {
    // The folder that holds the journal's folder.
    QString Dossier;
    // Added with the single category "HIST" and status 0 when not empty.
    QString MessageOuverture;
    QString NomDossier = u"JournalOperations"_qs;
    // The name of an older file, from its number.
    QString ModeleFichierPrecedent = u"JournalOperations_%d.xml"_qs;
    QString NomFichier = u"JournalOperations.xml"_qs;
    // The events moved out at a rotation; the journal files kept (the
    // current one and older ones); the size from which the next addition
    // halves the current file.
    int32_t NombreEvenementsRotation = 500;
    int32_t NombreMaxFichiers = 50;
    int64_t TailleMaxFichier = 512000;
    // QDateTime::currentDateTime when empty.
    THorloge Horloge;
  };

  // The console's journal: "Journaux" of the data folder, no opening
  // message. Frees itself at its last release. Raises when the journal
  // cannot be opened or a new one cannot be saved.
  explicit TAdminServeurJournalEvenement(IDossierSpecial* dossiers);
  // Opens (or makes and saves) the current file, then purges the older
  // files beyond the limit; the errors of opening and saving reach the caller.
  explicit TAdminServeurJournalEvenement(const TypeParametres& parametres);

  // IAdminJournalEvenement.
  void AjouterEvenement(const QStringList& categories, int32_t statut, const QString& message) override;
  void AjouterEvenementObjet(const QStringList& categories, int32_t statut, IEvenementJournal* evenement) override;
  void DefinirDecorateur(IDecorateurJournalEvenement* decorateur) override { FDecorateur = decorateur; }
  void DefinirExtracteur(IExtracteurJournalEvenement* extracteur) override { FExtracteur = extracteur; }
  QString GetNomFichierJournal() override { return FFichier; }
  QString GetJournal(const QStringList& categories, int32_t indiceJournal) override;
  QString GetExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;
  TNoeudDom GetNoeudJournal(const QStringList& categories, int32_t indiceJournal) override;
  QString EncadrerMarqueur(const QString& valeur) override;

  // ISourceJournalEvenements: the query's document, an empty document when
  // it gives nothing; the extraction's document, nil without one.
  TDocumentDom JournalEvenements(const QStringList& categories, int32_t indiceJournal) override;
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;

  const QString& DossierJournal() const { return FDossierJournal; }
  // The path of an older file of that name (a name that is not a plain
  // file name of the folder gives an empty path).
  QString CheminFichierPrecedent(const QString& nom) const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Loads the current file, or makes and saves a new journal.
  void Ouvrir();
  // Keeps at most limite - 1 older files; whether an entry went.
  bool PurgerFichiersPrecedents(int32_t limite);
  void Ajouter(const QStringList& categories, int32_t statut, QString message, IEvenementJournal* objet);
  void VerifierRotation();
  void Sauver(const TDocumentDom& document, const QString& chemin) const;
  TNoeudDom ListePrecedents() const;
  // The result document of a query; nil when it gives nothing.
  TDocumentDom Requete(const QStringList& categories, int32_t indice);

  QString FModeleFichierPrecedent;
  int32_t FNombreEvenementsRotation;
  int32_t FNombreMaxFichiers;
  int64_t FTailleMaxFichier;
  TDocumentDom FDocument;
  TNoeudDom FEvents;
  QString FFichier;
  QString FDossierJournal;
  IPtr<IDecorateurJournalEvenement> FDecorateur;
  IPtr<IExtracteurJournalEvenement> FExtracteur;
  THorloge FHorloge;
};

// The date of an event: "yyyy-mm-ddThh:nn:ss.zzz" then the offset from UTC
// ("+01:00") or "Z".
QString DateEvenementJournal(const QDateTime& date);

}  // namespace orvane
