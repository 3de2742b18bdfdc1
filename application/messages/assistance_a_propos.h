// What the About box takes from the assistance: the maker's contact record
// for an application identity (who answers for its distribution country)
// and the legal notices of the open-source components, shown modally. The
// assistance registers it under IAssistanceAPropos; the box, lower in the
// layers, finds it there (without it the box shows no contact block).
//
//   IPtr<IAssistanceAPropos> assistance;
//   if (TryGetAssistanceAPropos(assistance)) infos = assistance->GetInfosOrvane(identite);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

inline constexpr size_t kNombreProduitsOrvane = static_cast<size_t>(POV_CONSOLEHEBVELMO) + 1;

// The maker's contact record; an empty text means "none".
struct TypeInfosOrvane {
  QString Nom;
  QString Adresse1;
  QString Adresse2;
  QString SiteWEB;
  QString Telephone;
  QString Fax;
  // The after-sales e-mail address of each product.
  std::array<QString, kNombreProduitsOrvane> AdresseMailSAV;
  // The legal-notices page.
  QString SiteWEBML;
  QString UrlAssistance;
  QString UrlServiceWebRGPD;

  QString AdresseMail(TypeProduitOrvane produit) const {
    return static_cast<size_t>(produit) < AdresseMailSAV.size() ? AdresseMailSAV[produit] : QString();
  }
};

// The legal-notices modes: the console's own product, any other, and the
// components that this build holds (what the About box shows).
inline constexpr int32_t kModeMentionsLegalesConsole = 1;
inline constexpr int32_t kModeMentionsLegalesAutre = 3;
inline constexpr int32_t kModeMentionsLegalesCetteVersion = 4;

class IAssistanceAPropos : public virtual IInterface {
 public:
  OV_INTERFACE(IAssistanceAPropos, IInterface, "{6B0E4C1D-2F8A-4E37-9C55-3A1D7E90B2F4}")
  // The contact record of the identity's distribution country.
  virtual TypeInfosOrvane GetInfosOrvane(IInformationApplication* identite) = 0;
  // Shows the legal notices modally in that mode for the application's name.
  virtual void AfficherMentionsLegales(int32_t mode, const QString& nomApplication) = 0;
};

// The registered service: false and nil when none is.
inline bool TryGetAssistanceAPropos(IPtr<IAssistanceAPropos>& assistance) {
  return TSingletonDictionnaireExtensions::TryGetExtension(assistance);
}

}  // namespace orvane
