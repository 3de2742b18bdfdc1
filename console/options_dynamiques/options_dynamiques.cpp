/*
 * Carries a server's options through one edit: text to wrappers, wrappers to editor, and back to
 * text. Executer leads the way: it fetches the text, has AppliquerFlux spread it over the wrappers
 * by set name, runs the editor, then sends the rebuilt text with the two file lists. While the
 * editor is open it calls back SauvegarderFichiers and SupprimerFichiers, which only fill those
 * lists. The two text functions convert single values for entry fields and choose by the kind the
 * value holds. A separate process-wide slot keeps the installed editor maker.
 */
#include "console/options_dynamiques/options_dynamiques.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/exception_dom.h"

#include <utility>

namespace orvane {

QString FluxXMLOptionsDynamiques(const TypeListeWrappers& wrappers, bool initialiser) {
  const TDocumentDom document = TDocumentDom::Creer();
  const TNoeudDom racine = VerifierDom(document.appendChild(document.createElement(u"root"_qs)));
  for (TOptionsWrapper* wrapper : wrappers) {
    const TNoeudDom element = VerifierDom(racine.appendChild(document.createElement(u"optionsdyn"_qs)));
    VerifierDom(element.setAttribute(u"nom"_qs, wrapper->NomOptions()));
    // Either call must come before ToXmlNode, so that tree and record agree when the element is
    // written. Initialiser drops tree edits in favour of the record; Valider does the reverse.
    if (initialiser) {
      wrapper->Initialiser();
    } else {
      wrapper->Valider();
    }
    wrapper->ToXmlNode(element);
  }
  return document.xml();
}

QString TexteSaisieOption(const TProprietes::TypeValeurProp& valeur, const QStringList& listeEnum, int32_t minEnum) {
  switch (valeur.TypeProp) {
    case TProprietes::tvInteger: {
      // Position of the value among the names: with minimum 1, value 3 gives position 2, the third
      // name. The subtraction is done in 64 bits so that extreme values cannot overflow, and a
      // value outside the names is shown as a number.
      const int64_t k = static_cast<int64_t>(valeur.VInteger) - minEnum;
      if (!listeEnum.isEmpty() && k >= 0 && k < listeEnum.size()) return listeEnum[static_cast<qsizetype>(k)];
      return QString::number(valeur.VInteger);
    }
    case TProprietes::tvCardinal: return QString::number(valeur.VCardinal);
    case TProprietes::tvInt64: return QString::number(valeur.VInt64);
    // 17 significant digits are enough for a double to be read back as exactly the same value.
    case TProprietes::tvDouble: return QString::number(valeur.VDouble, 'g', 17);
    case TProprietes::tvString: return valeur.AsString();
    default: return QString();
  }
}

bool LireSaisieOption(const QString& texteParam, TProprietes::TypeValeurProp& valeur, const QStringList& listeEnum,
                      int32_t minEnum, QString& message) {
  // Cleared first, so a message left by an earlier call cannot survive a success.
  message.clear();
  // Numbers and names are read without surrounding spaces, while a string option takes the text
  // exactly as typed.
  const QString texte = texteParam.trimmed();
  bool ok = false;
  switch (valeur.TypeProp) {
    case TProprietes::tvInteger:
      if (!listeEnum.isEmpty()) {
        const qsizetype i = listeEnum.indexOf(texte);
        ok = i >= 0;
        // The reverse of TexteSaisieOption: with minimum 1, the third name has index 2 and gives
        // 3. A number typed in place of a name is refused.
        if (ok) valeur = TProprietes::TypeValeurProp(static_cast<int32_t>(minEnum + i));
        break;
      }
      // toInt also clears ok when the number does not fit, so 2147483648 is refused rather than
      // cut. The other numeric kinds work the same way, and valeur changes only on success.
      if (const int32_t v = texte.toInt(&ok); ok) valeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvCardinal:
      if (const uint32_t v = texte.toUInt(&ok); ok) valeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvInt64:
      if (const qlonglong v = texte.toLongLong(&ok); ok) valeur = TProprietes::TypeValeurProp(int64_t{v});
      break;
    case TProprietes::tvDouble:
      // Read with a decimal point whatever the system's language, matching how TexteSaisieOption
      // writes it.
      if (const double v = texte.toDouble(&ok); ok) valeur = TProprietes::TypeValeurProp(v);
      break;
    case TProprietes::tvString: valeur = TProprietes::TypeValeurProp(texteParam); return true;
    default: message = SOptionNonModifiable.Charger(); return false;
  }
  if (!ok) message = Format(SValeurOptionInvalide, {texteParam});
  return ok;
}

TEditionOptionsDynamiquesServeur::TEditionOptionsDynamiquesServeur(
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers)
    : FWrappers(std::move(wrappers)) {
  // Plain pointers to the objects owned by FWrappers, in the same order. They stay valid because
  // FWrappers is not changed after construction.
  for (const auto& w : FWrappers) FListe.push_back(w.get());
}

TEditionOptionsDynamiquesServeur::~TEditionOptionsDynamiquesServeur() = default;

void TEditionOptionsDynamiquesServeur::AppliquerFlux(const QString& flux) {
  // Checked before parsing, so an oversized text costs no document. The limit is 4 x 1048576 =
  // 4194304 units, and a text of exactly that length passes.
  if (flux.size() > kTailleMaxOptionsDynamiques) {
    throw Exception(SOptionsDynamiquesTropVolumineuses, {static_cast<long long>(kTailleMaxOptionsDynamiques)});
  }
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(flux, document)) {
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
      // The first wrapper with the name takes the element. If the server names a set twice, both
      // elements are applied to that wrapper in turn.
      if (wrapper->NomOptions() == nom) {
        wrapper->FromXMLNode(n);
        break;
      }
    }
  }
}

bool TEditionOptionsDynamiquesServeur::Executer(const TListeProxiesServicesInvocables& proxies,
                                                IEditeurOptionsDynamiques* editeurParam) {
  const IPtr<IServiceASOptionsDynamiquesServeur> service = proxies.GetService<IServiceASOptionsDynamiquesServeur>();
  AppliquerFlux(service->GetFluxXML());
  // Holds a reference during the edit, so an editor passed in with no other holder is freed when
  // this method returns.
  IPtr<IEditeurOptionsDynamiques> editeur(editeurParam);
  if (!editeur) editeur = TSingletonDictionnaireExtensions::GetExtension<IEditeurOptionsDynamiques>();
  // Cancel leaves before FluxXMLOptionsDynamiques, so the edited trees are not carried into the
  // records and nothing is sent.
  if (!editeur->Editer(STitreOptionsDynamiques.Charger(), FListe, this)) return false;
  // Built after the editor closes, so it contains the final values; the two lists are likewise
  // read only now.
  const QString flux = FluxXMLOptionsDynamiques(FListe, false);
  const std::vector<QString> aSauvegarder(FOptionsASauvegarder.begin(), FOptionsASauvegarder.end());
  const std::vector<QString> aSupprimer(FFichiersOptionsASupprimer.begin(), FFichiersOptionsASupprimer.end());
  service->SetFluxXML(flux, aSauvegarder, aSupprimer);
  return true;
}

void TEditionOptionsDynamiquesServeur::SauvegarderFichiers() {
  for (TOptionsWrapper* wrapper : FListe) {
    // A set is in at most one of the two lists and at most once in it, so the last command wins:
    // save, save, then delete leaves every name once in the delete list and the save list empty.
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
  // Created at first use, so the slot can be reached from any start-up code. It holds an empty
  // function until a maker is installed.
  static TCreationEditeurOptionsDynamiques creation;
  return creation;
}

}  // namespace

TCreationEditeurOptionsDynamiques InstallerCreationEditeurOptionsDynamiques(TCreationEditeurOptionsDynamiques maker) {
  // The former maker is handed back, so a caller can put it in place again later; installing an
  // empty one clears the slot.
  return std::exchange(CreationInstallee(), std::move(maker));
}

// Returns a reference to the slot itself, so a caller that keeps it sees later installations.
const TCreationEditeurOptionsDynamiques& CreationEditeurOptionsDynamiques() { return CreationInstallee(); }

}  // namespace orvane
