#include "console/options_dynamiques/options_dynamiques.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/exception_dom.h"

#include <utility>

namespace orvane {

QString FluxXMLOptionsDynamiques(const TypeListeWrappers& AWrappers, bool AInitialiser) {
  const TDocumentDom document = TDocumentDom::Creer();
  const TNoeudDom racine = VerifierDom(document.appendChild(document.createElement(u"root"_qs)));
  for (TOptionsWrapper* wrapper : AWrappers) {
    const TNoeudDom element = VerifierDom(racine.appendChild(document.createElement(u"optionsdyn"_qs)));
    VerifierDom(element.setAttribute(u"nom"_qs, wrapper->NomOptions()));
    if (AInitialiser) {
      wrapper->Initialiser();
    } else {
      wrapper->Valider();
    }
    wrapper->ToXmlNode(element);
  }
  return document.xml();
}

QString TexteSaisieOption(const TProprietes::TypeValeurProp& AValeur, const QStringList& AListeEnum, int32_t AMinEnum) {
  switch (AValeur.TypeProp) {
    case TProprietes::tvInteger: {
      const int64_t k = static_cast<int64_t>(AValeur.VInteger) - AMinEnum;
      if (!AListeEnum.isEmpty() && k >= 0 && k < AListeEnum.size()) return AListeEnum[static_cast<qsizetype>(k)];
      return QString::number(AValeur.VInteger);
    }
    case TProprietes::tvCardinal: return QString::number(AValeur.VCardinal);
    case TProprietes::tvInt64: return QString::number(AValeur.VInt64);
    case TProprietes::tvDouble: return QString::number(AValeur.VDouble, 'g', 17);
    case TProprietes::tvString: return AValeur.AsString();
    default: return QString();
  }
}

bool LireSaisieOption(const QString& ATexte, TProprietes::TypeValeurProp& AValeur, const QStringList& AListeEnum,
                      int32_t AMinEnum, QString& AMessage) {
  AMessage.clear();
  const QString texte = ATexte.trimmed();
  bool ok = false;
  switch (AValeur.TypeProp) {
    case TProprietes::tvInteger:
      if (!AListeEnum.isEmpty()) {
        const qsizetype i = AListeEnum.indexOf(texte);
        ok = i >= 0;
        if (ok) AValeur = TProprietes::TypeValeurProp(static_cast<int32_t>(AMinEnum + i));
        break;
      }
      if (const int32_t v = texte.toInt(&ok); ok) AValeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvCardinal:
      if (const uint32_t v = texte.toUInt(&ok); ok) AValeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvInt64:
      if (const qlonglong v = texte.toLongLong(&ok); ok) AValeur = TProprietes::TypeValeurProp(int64_t{v});
      break;
    case TProprietes::tvDouble:
      if (const double v = texte.toDouble(&ok); ok) AValeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvString: AValeur = TProprietes::TypeValeurProp(ATexte); return true;
    default: AMessage = SOptionNonModifiable.Charger(); return false;
  }
  if (!ok) AMessage = Format(SValeurOptionInvalide, {ATexte});
  return ok;
}

TEditionOptionsDynamiquesServeur::TEditionOptionsDynamiquesServeur(
    std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FWrappers(std::move(AWrappers)) {
  for (const auto& w : FWrappers) FListe.push_back(w.get());
}

TEditionOptionsDynamiquesServeur::~TEditionOptionsDynamiquesServeur() = default;

void TEditionOptionsDynamiquesServeur::AppliquerFlux(const QString& AFlux) {
  if (AFlux.size() > kTailleMaxOptionsDynamiques) {
    throw Exception(SOptionsDynamiquesTropVolumineuses, {static_cast<long long>(kTailleMaxOptionsDynamiques)});
  }
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(AFlux, document)) {
    throw Exception(SOptionsDynamiquesIllisibles, {DerniereErreurDom().detail});
  }
  // Every set gets its tree from its record first, with its descriptions
  // and defaults: a set that the server does not name is still shown, and
  // the server's values below keep the descriptions.
  for (TOptionsWrapper* wrapper : FListe) wrapper->Initialiser();
  for (TNoeudDom n = document.documentElement().firstChild(); n; n = n.nextSibling()) {
    if (n.nodeType() != TTypeNoeudDom::Element) continue;
    const QString nom = n.getAttribute(u"nom"_qs);
    for (TOptionsWrapper* wrapper : FListe) {
      if (wrapper->NomOptions() == nom) {
        wrapper->FromXMLNode(n);
        break;
      }
    }
  }
}

bool TEditionOptionsDynamiquesServeur::Executer(const TListeProxiesServicesInvocables& AProxies,
                                                IEditeurOptionsDynamiques* AEditeur) {
  const IPtr<IServiceASOptionsDynamiquesServeur> service = AProxies.GetService<IServiceASOptionsDynamiquesServeur>();
  AppliquerFlux(service->GetFluxXML());
  IPtr<IEditeurOptionsDynamiques> editeur(AEditeur);
  if (!editeur) editeur = TSingletonDictionnaireExtensions::GetExtension<IEditeurOptionsDynamiques>();
  if (!editeur->Editer(STitreOptionsDynamiques.Charger(), FListe, this)) return false;
  const QString flux = FluxXMLOptionsDynamiques(FListe, false);
  const std::vector<QString> aSauvegarder(FOptionsASauvegarder.begin(), FOptionsASauvegarder.end());
  const std::vector<QString> aSupprimer(FFichiersOptionsASupprimer.begin(), FFichiersOptionsASupprimer.end());
  service->SetFluxXML(flux, aSauvegarder, aSupprimer);
  return true;
}

void TEditionOptionsDynamiquesServeur::SauvegarderFichiers() {
  for (TOptionsWrapper* wrapper : FListe) {
    FFichiersOptionsASupprimer.removeAll(wrapper->NomOptions());
    if (!FOptionsASauvegarder.contains(wrapper->NomOptions())) FOptionsASauvegarder.append(wrapper->NomOptions());
  }
}

void TEditionOptionsDynamiquesServeur::SupprimerFichiers() {
  for (TOptionsWrapper* wrapper : FListe) {
    FOptionsASauvegarder.removeAll(wrapper->NomOptions());
    if (!FFichiersOptionsASupprimer.contains(wrapper->NomOptions())) {
      FFichiersOptionsASupprimer.append(wrapper->NomOptions());
    }
  }
}

namespace {

TCreationEditeurOptionsDynamiques& CreationInstallee() {
  static TCreationEditeurOptionsDynamiques creation;
  return creation;
}

}  // namespace

TCreationEditeurOptionsDynamiques InstallerCreationEditeurOptionsDynamiques(TCreationEditeurOptionsDynamiques AMaker) {
  return std::exchange(CreationInstallee(), std::move(AMaker));
}

const TCreationEditeurOptionsDynamiques& CreationEditeurOptionsDynamiques() { return CreationInstallee(); }

}  // namespace orvane
