// The dynamic options of an administered server: the server publishes its
// option records as an options text
//
//   <root><optionsdyn nom="Options Librairies"><bool nom="debug" val="1"/>...</optionsdyn>...</root>
//
// which the console reads into server wrappers (the AS wrappers, bound to
// private records: the console's own options are never touched), shows in
// an options editor, and sends back with the names of the sets whose option
// files the server is to write or delete.
//
//   TEditionOptionsDynamiquesServeur edition(std::move(wrappersDuServeur));
//   if (edition.Executer(*interlocuteur->GetListeProxies(), editeur)) ...   // sent
//
// Main thread only.
#pragma once

#include "application/parametres/options_wrapper.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreOptionsDynamiques, "Options dynamique du serveur");
OV_TEXTE_RESSOURCE(SOptionsDynamiquesTropVolumineuses, "Les options envoyées par le serveur dépassent %d caractères.");
OV_TEXTE_RESSOURCE(SOptionsDynamiquesIllisibles,
                   "Les options envoyées par le serveur ne sont pas un document XML : %s");

// The longest options text taken from a server, in UTF-16 units.
inline constexpr qsizetype kTailleMaxOptionsDynamiques = qsizetype{4} << 20;

using TypeListeWrappers = std::vector<TOptionsWrapper*>;

OV_TEXTE_RESSOURCE(SValeurOptionInvalide, "« %s » n'est pas une valeur valide pour cette option.");
OV_TEXTE_RESSOURCE(SOptionNonModifiable, "Cette option ne se modifie pas ici.");

// The text an entry field shows for an option's value: an enumeration's
// name (names from its minimum on), else the value as written in the options.
QString TexteSaisieOption(const TProprietes::TypeValeurProp& valeur, const QStringList& listeEnum, int32_t minEnum);
// The text typed for an option, read as a value of the option's own kind
// (an enumeration by one of its names): true and the value; false and the
// message (an invalid text, or a kind that is not typed: sets, sub-trees,
// blocks, dates).
bool LireSaisieOption(const QString& texteParam, TProprietes::TypeValeurProp& valeur, const QStringList& listeEnum,
                      int32_t minEnum, QString& message);

// The options text of the wrappers, in their order: each wrapper is first
// rebuilt from its record (initialiser) or carried into its record (else).
QString FluxXMLOptionsDynamiques(const TypeListeWrappers& wrappers, bool initialiser);

// The file commands of the options editor in the dynamic mode: they write
// or delete no file, they fill the lists sent with the options.
class ICommandesFichiersOptions {
 public:
  // Every set shown goes to the list to save (and out of the list to delete).
  virtual void SauvegarderFichiers() = 0;
  // Every set shown goes to the list to delete (and out of the list to save).
  virtual void SupprimerFichiers() = 0;

 protected:
  ~ICommandesFichiersOptions() = default;
};

// The options editor: shows the wrappers under the title and lets the user
// change their trees; its save and delete commands go to commandes.
class IEditeurOptionsDynamiques : public virtual IInterface {
 public:
  OV_INTERFACE(IEditeurOptionsDynamiques, IInterface, "{0BECFDBE-5009-4F96-8CEA-A5BD6F238CBE}")
  // True when the user left with OK, false on cancel.
  virtual bool Editer(const QString& titre, const TypeListeWrappers& wrappers,
                      ICommandesFichiersOptions* commandes) = 0;
  // Shows the console's own wrappers without waiting: every change applies
  // at once to the running program; the editor frees the wrappers.
  virtual void AfficherOptionsLocales(const QString& titre, std::vector<std::unique_ptr<TOptionsWrapper>> wrappers) = 0;
};

// The maker of the options editor, installed by the program entry before
// the console runs; the console registers what it makes (none: no editor).
using TCreationEditeurOptionsDynamiques = std::function<IPtr<IEditeurOptionsDynamiques>()>;
// Installs the maker; returns the one installed before.
TCreationEditeurOptionsDynamiques InstallerCreationEditeurOptionsDynamiques(TCreationEditeurOptionsDynamiques maker);
const TCreationEditeurOptionsDynamiques& CreationEditeurOptionsDynamiques();

// One edit of a server's options. Nothing is kept between two edits: each
// reads the server's text again.
class TEditionOptionsDynamiquesServeur : public TObject, public ICommandesFichiersOptions {
 public:
  // Takes the server's wrappers, in the server's order; frees them.
  explicit TEditionOptionsDynamiquesServeur(std::vector<std::unique_ptr<TOptionsWrapper>> wrappers);
  ~TEditionOptionsDynamiquesServeur() override;

  // Reads the server's options through its IServiceASOptionsDynamiquesServeur
  // (EProxyNonRecense_GraveNePasIgnorer without it), applies each set to the
  // wrapper of exactly its name (other sets are skipped, wrappers without a
  // set keep their values), opens the editor (the registered one when nil),
  // and on OK sends the options with the two lists. True when sent. A failed
  // call, a text that is not XML, or a value of the wrong kind raises, and
  // nothing is sent.
  bool Executer(const TListeProxiesServicesInvocables& proxies, IEditeurOptionsDynamiques* editeurParam = nullptr);

  void SauvegarderFichiers() override;
  void SupprimerFichiers() override;

  const TypeListeWrappers& Wrappers() const { return FListe; }
  const QStringList& OptionsASauvegarder() const { return FOptionsASauvegarder; }
  const QStringList& FichiersOptionsASupprimer() const { return FFichiersOptionsASupprimer; }

 private:
  void AppliquerFlux(const QString& flux);

  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappers;
  TypeListeWrappers FListe;
  QStringList FOptionsASauvegarder;
  QStringList FFichiersOptionsASupprimer;
};

}  // namespace orvane
