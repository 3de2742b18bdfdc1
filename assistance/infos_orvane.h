// The maker's contact directory: for the distribution country of an
// application, who answers (the maker, its Italian subsidiary or a
// distributor) with postal address, web site, phone and fax, the
// after-sales e-mail address of each product, the legal-notices page and
// the support services (the support web service's base ends with "/").
// TAssistanceAPropos hands it to the About box
// through the registry (IAssistanceAPropos).
//
//   const TypeInfosOrvane infos = GetInfosOrvane(identite);
//   infos.AdresseMail(identite->Produit());
//
// Plain values; thread-safe.
#pragma once

#include "application/messages/assistance_a_propos.h"
#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SMentionsLegalesIndisponibles, "Les mentions légales ne sont pas disponibles.");
// The language of the update download page.
OV_TEXTE_RESSOURCE(SLangueTelechargementMAJ, "fr");

// The record of the identity's distribution country.
TypeInfosOrvane GetInfosOrvane(IInformationApplication* identite);
// The after-sales web service of a country; empty where there is none.
QString GetUrlServiceSAV(TypePaysDistribution pays);
// The update download page: the redirection page "TelechMAJ" in the
// translated language with the flag.
QString UrlTelechargementMAJ(IInformationApplication* identite, const QString& drapeau);

class TAssistanceAPropos : public TObjetInterfacable, public IAssistanceAPropos {
 public:
  TAssistanceAPropos() : TObjetInterfacable(true) {}
  TypeInfosOrvane GetInfosOrvane(IInformationApplication* identite) override;
  // Without a window (the core alone) raises "Les mentions légales ne sont
  // pas disponibles."; the screen side (assistance/ecrans) shows them.
  void AfficherMentionsLegales(int32_t mode, const QString& nomApplication) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
