// The optional attachments of a support request and the base it is about,
// seen through interfaces so that the support mail knows nothing of where
// their data come from. An ordinary attachment is a check box of the form
// (EstPieceJointeFichier); an access attachment grants the support a
// temporary access to the base in service. The console offers the event
// journal of a server (TPieceJointeJournalEvenement, here) and a screenshot
// of the clipboard (assistance/ecrans).
//
//   IPtr<IPieceJointeCourrierAssistance> journal(Creer<TPieceJointeJournalEvenement>(source));
//   QBuffer flux; flux.open(QIODevice::WriteOnly);
//   if (journal->EstDisponible() && journal->EstSelectionnee() && journal->EcrireContenu(flux)) ...
//
// Main thread only.
#pragma once

#include "console/journal_evenements/assistance_journal.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/versions.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <cstdint>

class QMenu;
class QWidget;
class QAbstractButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleJournalEvenements, "le journal d'évènements");
OV_TEXTE_RESSOURCE(SNomFichierJournalEvenements, "JournalEvenements");

// An attachment as the support mail sends it; the pages that know nothing
// of the support mail hold it as IPieceJointeAssistance.
class IPieceJointeCourrierAssistance : public IPieceJointeAssistance {
 public:
  OV_INTERFACE(IPieceJointeCourrierAssistance, IPieceJointeAssistance, "{2AF403BE-2F89-454F-AB1D-51F029C3070D}")
  // The user wants it sent.
  virtual bool EstSelectionnee() = 0;
  virtual void SetSelectionnee(bool selectionnee) = 0;
  // It has content to send (its check box is enabled only then).
  virtual bool EstDisponible() = 0;
  // An ordinary attachment; false for an access attachment.
  virtual bool EstPieceJointeFichier() = 0;
  // The caption of its check box.
  virtual QString GetLibelle() = 0;
  // The name under which it is sent.
  virtual QString GetNomFichier() = 0;
  // Writes the content into the stream; false on any failure, never raises.
  virtual bool EcrireContenu(QIODevice& flux) = 0;
};

using TypePiecesJointesCourrierAssistance = QList<IPtr<IPieceJointeCourrierAssistance>>;

// A temporary access to the base in service, as the form sets it.
class IPieceJointeInfosAccesBaseClient : public IPieceJointeCourrierAssistance {
 public:
  OV_INTERFACE(IPieceJointeInfosAccesBaseClient, IPieceJointeCourrierAssistance,
               "{D5989AFA-46E3-423B-B792-E21B27A1CCE7}")
  virtual void SetNomDemandeur(const QString& nom) = 0;
  virtual void SetDescription(const QString& description) = 0;
  virtual void SetNbJours(int32_t nbJours) = 0;
  // The access is granted, or not, under the writer's own account.
  virtual void AutoriserEnTantQueMoiMeme() = 0;
  virtual void InterdireEnTantQueMoiMeme() = 0;
  // The access is granted, or not, under other users' accounts.
  virtual void AutoriserAutresPersonnes() = 0;
  virtual void InterdireAutresPersonnes() = 0;
  // The writer must attest that the persons named agreed.
  virtual bool NecessiteAttestation() = 0;
};

// Builds the user chooser of an access attachment in the form.
class ISelecteurUtilisateur : public virtual IInterface {
 public:
  OV_INTERFACE(ISelecteurUtilisateur, IInterface, "{6171B336-F39C-4C90-B710-065340C13DD4}")
  virtual void Installer(QMenu* menu, QWidget* panneauUtilisateurs, QAbstractButton* moiMeme) = 0;
};

// The base a request is about: identity, versions, a protected copy and
// the settings of the file dialog in which the user picks a base.
class IInfoBasePourEnvoiAssistance : public virtual IInterface {
 public:
  OV_INTERFACE(IInfoBasePourEnvoiAssistance, IInterface, "{E4B8AE22-3C96-4BB9-BF31-47E61B9D4EB9}")
  virtual bool EstBaseEnService() = 0;
  // The base's path (the default base file).
  virtual QString GetNomBase() = 0;
  virtual TypeVersion GetVersionBase() = 0;
  virtual QString NomEtablissementBase() = 0;
  virtual QString RneEtablissementBase() = 0;
  // May be empty.
  virtual QString TexteTypeDeVersion() = 0;
  virtual QString NumeroClientBase() = 0;
  virtual bool EstHebergee() = 0;
  // A copy of the base in service made in memory, valid that many days.
  virtual bool CopieBaseEnMemoire(int32_t nbJours, const QString& repertoireTemp, QByteArray& octets) = 0;
  // A protected archive of the base file, valid that many days; false (the
  // user told why) when it cannot be made.
  virtual bool CopieBaseFichier(int32_t nbJours, const QString& nomBase, const QString& repertoireTemp,
                                bool avecJournal, QByteArray& octets) = 0;
  virtual void ParametresRechercheBase(QString& extension, QString& emplacementParDefaut, QString& filtre) = 0;
};

// The event journal of a server: selected at creation, always available.
class TPieceJointeJournalEvenement : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
 public:
  explicit TPieceJointeJournalEvenement(ISourceJournalEvenements* source) : TObjetInterfacable(true), FSource(source) {}

  bool EstSelectionnee() override { return FSelectionnee; }
  void SetSelectionnee(bool selectionnee) override { FSelectionnee = selectionnee; }
  bool EstDisponible() override { return true; }
  bool EstPieceJointeFichier() override { return true; }
  QString GetLibelle() override { return SLibelleJournalEvenements.Charger(); }
  QString GetNomFichier() override { return SNomFichierJournalEvenements.Charger() + u".xml"_qs; }
  // The current journal of every category as UTF-8 XML.
  bool EcrireContenu(QIODevice& flux) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISourceJournalEvenements> FSource;
  bool FSelectionnee = true;
};

}  // namespace orvane
