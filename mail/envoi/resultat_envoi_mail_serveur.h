// The outcome of mails that an administered data server sends. A
// TResultatEnvoiMailServeur tells how many mails were handed over to the
// server; a TResultatEnvoiCourrier tells how one sending done by the server
// went, and is also an event of the server's mail sending journal, read
// from its XML. Both cross the link through the binary formatter (the
// console declares them at start: InstallerCreationsEMail gives its two
// rows of declarations DeclarerResultatsEnvoiMailServeur's routines).
//
//   IPtr<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(evenement);
//   Interroger<IEvenementEnvoiCourrier>(objet)->TexteResume();   // "Le courrier électronique a été envoyé avec succès."
//
// A result counts as failed when NbEchec is not 0. Main thread only.
#pragma once

#include "application/evenements/evenement_journal.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/ensemble.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SAucunEMailEnvoye, "Aucun e-mail n'a été envoyé");
OV_TEXTE_RESSOURCE(SUnEMailEnvoyeAuServeur, "Le courrier électronique a été envoyé au serveur avec succès.");
OV_TEXTE_RESSOURCE(SEMailsEnvoyesAuServeur, "Les %d courriers électroniques ont été envoyés au serveur avec succès.");
OV_TEXTE_RESSOURCE(SEMailNonEnvoye, "L'e-mail n'a pas pu être envoyé.");
OV_TEXTE_RESSOURCE(SAucunEMailEnvoyeSur, "Aucun e-mail n'a été envoyé (0/%d).");
OV_TEXTE_RESSOURCE(SUnEMailSurEnvoyeAuServeur, "Un courrier électronique sur %d a été envoyé au serveur avec succès.");
OV_TEXTE_RESSOURCE(SEMailsSurEnvoyesAuServeur,
                   "%0:d courriers électroniques sur %1:d ont été envoyés au serveur avec succès.");
OV_TEXTE_RESSOURCE(SUnEMailSurNonEnvoye, "Un courrier électronique sur %d n'a pas pu être envoyé.");
OV_TEXTE_RESSOURCE(SEMailsSurNonEnvoyes, "%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.");
OV_TEXTE_RESSOURCE(SDestinataireConcerneEnvoi, "Le destinataire concerné est %s.");
OV_TEXTE_RESSOURCE(SDestinatairesConcernesEnvoi, "Les destinataires concernés sont :");
OV_TEXTE_RESSOURCE(SUnEMailEnvoye, "Le courrier électronique a été envoyé avec succès.");
OV_TEXTE_RESSOURCE(SEMailsEnvoyes, "Les %d courriers électroniques ont été envoyés avec succès.");
OV_TEXTE_RESSOURCE(SUnEMailSurEnvoye, "Un courrier électronique sur %d a été envoyé avec succès.");
OV_TEXTE_RESSOURCE(SEMailsSurEnvoyes, "%0:d courriers électroniques sur %1:d ont été envoyés avec succès.");
OV_TEXTE_RESSOURCE(SCertainsEMailsNonEnvoyes, "Certains e-mails n'ont pas été envoyés : %0:d/%1:d.");
OV_TEXTE_RESSOURCE(SEnvoiTermine, "L'envoi est terminé");
OV_TEXTE_RESSOURCE(SEnvoiEchoue, "L'envoi a échoué");
OV_TEXTE_RESSOURCE(SResumeHtmlEnvoi,
                   "<p><span style=\"font-size: 24px;font-weight: bold;\">%0:s</span><br/><span style=\"color: "
                   "%1:s;\">%2:s</span></p>");

// The result of one sending done by the server, with its HTML summary.
class IResultatEnvoiCourrierServeur : public virtual IResultat {
 public:
  OV_INTERFACE(IResultatEnvoiCourrierServeur, IResultat, "{8A072B62-4399-4D09-B524-51B51E526E07}")
  virtual QString ResumeHtml() = 0;
};

// An event of the server's mail sending journal, with its summary.
class IEvenementEnvoiCourrier : public IEvenementJournal {
 public:
  OV_INTERFACE(IEvenementEnvoiCourrier, IEvenementJournal, "{BAB0F4E7-2326-4BFF-8EE8-00F455646160}")
  virtual QString TexteResume() = 0;
};

// Mails handed over to the server for sending. Binary form: the result's
// part, then NbSucces, NbEchec, the number of recipients and each recipient.
class TResultatEnvoiMailServeur : public TResultat {
  OV_CLASSE_SERIALISABLE(TResultatEnvoiMailServeur, TResultat, "TRESULTATENVOIMAILSERVEUR")
  explicit TResultatEnvoiMailServeur(bool liberationAuto = true) : TResultat(liberationAuto) {}

  QString GetTexte() override;
  bool EstErreur() override { return NbEchec != 0; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  int32_t NbSucces = 0;
  int32_t NbEchec = 0;
  // The recipients concerned by the failures, each once.
  TypeEnsemble<QString> Destinataires;
};

// One sending done by the server, and the journal event that records it.
// The binary form is TResultatEnvoiMailServeur's (the user's kind and
// number are not part of it); the XML form has the user's kind and number
// as attributes and the children "NbSucces", "NbEchec", "Destinataires"
// (each "Destinataire" in the enciphered login form) and "Erreurs".
class TResultatEnvoiCourrier : public TResultat, public IResultatEnvoiCourrierServeur, public IEvenementEnvoiCourrier {
  OV_CLASSE_SERIALISABLE(TResultatEnvoiCourrier, TResultat, "TRESULTATENVOICOURRIER")
  explicit TResultatEnvoiCourrier(bool liberationAuto = true) : TResultat(liberationAuto) {}

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return TResultat::GetMetaInfoClasse(); }
  // The summary, then the recipients when some mail failed.
  QString GetTexte() override;
  bool EstErreur() override { return NbEchec != 0; }
  QString TexteResume() override;
  // The full text of the result, details on lines of their own.
  QString TexteEvenement() override;
  QString ResumeHtml() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserDansNoeud(const TNoeudDom& element) override;
  // The children in any order; a non-numeric count or attribute raises
  // EConvertError; an "Erreur" that cannot be read is skipped.
  void DeserialiserDepuisNoeud(const TNoeudDom& element) override;

  uint8_t GenreUtilisateur = 0;
  int32_t IdentUtilisateur = 0;
  int32_t NbSucces = 0;
  int32_t NbEchec = 0;
  TypeEnsemble<QString> Destinataires;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Declares both classes to the serialisation catalogue.
void DeclarerResultatsEnvoiMailServeur();

}  // namespace orvane
