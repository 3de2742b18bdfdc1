// One sending of HTML mails: the mails are composed in the batch, each with
// a unique identifier and MIME boundary, then sent in one call with the
// components of TypeParametresEmail: the send guard first, then the
// converter into SMTP envelopes, then the sending method, whose result is
// the sending's.
//
//   TEnvoiCourriersHtml envoi(u"Orvane"_qs, u"Orvane 2024"_qs, false);
//   TCourrierHtml* mail = envoi.AjouterCourrier();
//   mail->AjouterDestinataireDeGenre(destinataire, gdeDirect);
//   mail->SetContenuHtml(html);
//   IPtr<IResultat> r = envoi.EnvoyerTout(ParametresEmail(gestionnaire, parametres), false, nullptr, false, nullptr);
//
// Refusals (incomplete parameters, nothing to send, a guard that refuses)
// are error results; a second EnvoyerTout raises "Erreur interne
// (réentrance)", and what the guard, the converter or the method raises
// comes out. A Message-ID is the creation time (milliseconds), the mail's
// position, random bytes of the batch and the product and machine names,
// so that two processes never make the same. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/progression.h"
#include "foundation/systeme/traces.h"
#include "mail/composition/courrier_html.h"
#include "mail/envoi/gestionnaire_methode_envoi_email.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurInterneReentrance, "Erreur interne (réentrance)");
OV_TEXTE_RESSOURCE(SAucunCourrierAEnvoyer, "Il n'y a aucun courrier électronique à envoyer.");
OV_TEXTE_RESSOURCE(SEnvoiHorsDomainesAnnule,
                   "L'envoi de courriers électroniques à des adresses hors Orvane a été annulé.");

class TEnvoiCourriersHtml {
 public:
  // The mailer name of every mail is nomProduitEtVersion, or
  // nomGeneriqueProduit when that is empty. inhiberCopieCourrier goes to
  // the converter.
  TEnvoiCourriersHtml(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion,
                      bool inhiberCopieCourrier);
  TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
  TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;
  ~TEnvoiCourriersHtml();

  // A new mail at the end of the batch, owned by it.
  TCourrierHtml* AjouterCourrier() { return CreerCourrier<TCourrierHtml>(); }
  // The same for a descendant built on its MIME boundary.
  template <class C>
  C* CreerCourrier() {
    static_assert(std::is_base_of_v<TCourrierHtml, C>);
    auto courrier = std::make_unique<C>(Separateur(FCourriers.size()));
    C* resultat = courrier.get();
    Ajouter(std::move(courrier));
    return resultat;
  }

  // Sends every mail once; the mails are converted and freed on the way.
  // pourTest sends an empty batch too (a test of the settings).
  IPtr<IResultat> EnvoyerTout(const TypeParametresEmail& parametres, bool pourTest, TCustomTraceur* traceur,
                              bool prioritaire, ICallbackEMail* callback);

  int32_t NombreCourriersHtml() const { return static_cast<int32_t>(FCourriers.size()); }
  TCourrierHtml* Courrier(int32_t indice) const { return FCourriers.at(static_cast<size_t>(indice)).get(); }
  const QString& IdentifiantEnvoi() const { return FIdentifiantEnvoi; }
  void SetIdentifiantEnvoi(const QString& identifiant) { FIdentifiantEnvoi = identifiant; }
  IProgression* Progression() const { return FProgression.get(); }
  void SetProgression(IProgression* progression) { FProgression = progression; }
  // The creation time, "yyyyMMddHHmmsszzz" in local time.
  const QString& PartieVariable() const { return FPartieVariable; }

  // "." + the product name, blanks as "_", + "@" + the machine's name, each
  // character outside ASCII as "?".
  static QString SuffixeMessageId(const QString& nomGeneriqueProduit, const QString& nomMachine);

 private:
  QString Separateur(size_t position) const;
  void Ajouter(std::unique_ptr<TCourrierHtml> courrier);

  TListeCourriersHtml FCourriers;
  QString FPartieVariable;
  // Hexadecimal random bytes, drawn once per batch.
  QString FPartieAleatoire;
  QString FNomMailer;
  QString FSuffixeMessageId;
  IPtr<IMethodeEnvoiEMail> FMethodeEnvoiEMail;
  bool FInhiberCopieCourrier;
  IPtr<IProgression> FProgression;
  QString FIdentifiantEnvoi;
};

}  // namespace orvane
