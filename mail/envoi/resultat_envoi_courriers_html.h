// The result of a batch sending of mails: how many mails the server took,
// how many failed and to whom, and the summary that the user reads. The
// SMTP sending method fills it while the batch goes out; each failure with
// a text also becomes an error sub-result.
//
//   IPtr<TResultatEnvoiCourriersHtml> r = Creer<TResultatEnvoiCourriersHtml>();
//   r->CompterEnvoiReussi();
//   r->AjouterEchec(u"550 Inconnu"_qs, {u"\"Dupont\" <d@x.fr>"_qs});
//   r->GetTexte();   // "Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/2\r\n..."
//   r->EstErreur();  // true: one mail failed
//
// Main thread only, like every result.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/containers/ensemble.h"
#include "serialisation/metadata/resultat.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEnvoiEMailsNombre, "Envoi d'e-mails : %d");
OV_TEXTE_RESSOURCE(SEnvoiEMailsDontUneCopie, "(dont %d copie pour conservation)");
OV_TEXTE_RESSOURCE(SEnvoiEMailsDontCopies, "(dont %d copies pour conservation)");
OV_TEXTE_RESSOURCE(SEnvoiEMailsEchecs, "Des e-mails n'ont pas pu être envoyés : %d/%d");
OV_TEXTE_RESSOURCE(SEnvoiEMailsReussi, "L'envoi s'est bien déroulé.");
OV_TEXTE_RESSOURCE(SEnvoiEMailsDestinataireConcerne, "Le destinataire concerné est %s.");
OV_TEXTE_RESSOURCE(SEnvoiEMailsDestinatairesConcernes, "Les destinataires concernés sont :");

class IResultatEnvoiCourriersHtml : public virtual IInterface {
 public:
  OV_INTERFACE(IResultatEnvoiCourriersHtml, IInterface, "{0C5E7A4B-3F0D-4C47-9C1E-8E2B6D7A5F31}")
  // Mails accepted by the server.
  virtual int32_t GetNombreEnvois() = 0;
  virtual int32_t GetNombreEchecs() = 0;
  // The display texts of the failed mails' recipients, each once, ascending.
  virtual QStringList GetDestinatairesEnEchec() = 0;
};

class TResultatEnvoiCourriersHtml : public TResultat, public IResultatEnvoiCourriersHtml {
  OV_CLASSE_SERIALISABLE(TResultatEnvoiCourriersHtml, TResultat, "TRESULTATENVOICOURRIERSHTML")
  explicit TResultatEnvoiCourriersHtml(bool liberationAuto = true) : TResultat(liberationAuto) {}

  int32_t GetNombreEnvois() override { return FNombreEnvois; }
  int32_t GetNombreEchecs() override { return FNombreEchecs; }
  QStringList GetDestinatairesEnEchec() override;

  void CompterEnvoiReussi() { ++FNombreEnvois; }
  // One more failed mail; a non-empty text is added as an error
  // sub-result; each recipient text is kept once.
  void AjouterEchec(const QString& erreur, const QStringList& destinataires);
  // Every mail went with a kept copy: half of those counted are copies.
  void SetAvecCopies(bool avecCopies) { FAvecCopies = avecCopies; }

  // The summary: counts, copies, success or failures with the recipients.
  QString GetTexte() override;
  // True once a mail failed.
  bool EstErreur() override { return FNombreEchecs != 0; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FNombreEnvois = 0;
  int32_t FNombreEchecs = 0;
  TypeEnsemble<QString> FDestinatairesEnEchec;
  bool FAvecCopies = false;
};

}  // namespace orvane
