// A delegation parameter set: how an administered server lets the users of
// some of its spaces log in through an outside identity provider. The base
// class holds what every protocol shares (protocol, identifier, name,
// identity source, active flag, spaces, login modes) and its two stored
// forms: an XML element that the caller gives, versioned, and the
// serialised form of the formatters. Each protocol's class derives from it,
// declares itself with OV_CLASSE_PARAMETRES_DELEGATION and appends its own
// settings to both forms; its instantiator builds it by name when a server
// sends one, or with an identity (IInstanciateurParametresDelegationAuthentification).
//
//   TParametresDelegationSaml::DeclarerMetaInfoClasse();   // at start-up
//   IPtr<IParametresDelegationAuthentification> p = instanciateur->Instancier(id, u"ENT"_qs, source);
//   p->SetModes(TypeModesDeLogin{TypeModeDeLogin::ML_ModeEnseignant});
//   p->SerialiserDansXml(element, true);
//
// Decorations are small objects attached under an interface GUID
// (AjouterDecoration) that take part in the XML form after the set's own
// content. Parameter sets received from a server are never changed in the
// console. Main thread only.
//
// Stored files of the older form (version 2) identify a set by the MD5
// digest of its name: MD5 serves that identifier's derivation only, never
// as a security measure.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/registry/objet_interfacable_extensible.h"
#include "sessions/vocabulaire_sessions.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace orvane {

OV_TEXTE_RESSOURCE(SProtocoleIncorrect, "Protocole incorrect :%s <> %s");

// The display name of a protocol: "CAS", "Ws-Federation", "EduConnect",
// "SAML2"; empty for daAucune (and any other value). Not translated.
QString NomProtocole(TypeDelegationAuthentification delegation);

// Turns space ordinals into the served product's space names and back. No
// class of the console implements it; parameter sets read and write their
// spaces only when they have one.
class IAccesseurEspacesModesDeLogin : public virtual IInterface {
 public:
  OV_INTERFACE(IAccesseurEspacesModesDeLogin, IInterface, "{E1EB1BB1-B770-4598-9B95-FB9F4B4397F7}")
  virtual QString GetNomEspace(TypeOrdinalEspace ordinal) = 0;
  // May raise for a name it does not know.
  virtual TypeOrdinalEspace GetOrdinalEspace(const QString& nom) = 0;
};

// A decoration of a parameter set: it writes itself into the set's XML
// element after the set's own content, and reads itself back from it.
class IDecorationParametresDelegationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IDecorationParametresDelegationAuthentification, IInterface, "{A8CBA4FB-C9D6-4C5F-90D7-E461039D6168}")
  virtual void SerialiserDansXml(const TNoeudDom& noeud) = 0;
  virtual void DeserialiserDepuisXml(const TNoeudDom& noeud) = 0;
};

// The identity of the settings common to the delegations of a server; the
// console neither implements nor calls its operations.
class IParametresCommunDelegationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IParametresCommunDelegationAuthentification, IInterface, "{B4035756-3F48-4267-9DED-628A7E92AF36}")
};

// A delegation parameter set, in the order of its operations.
class IParametresDelegationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IParametresDelegationAuthentification, IInterface, "{A3DA8182-3EED-49FD-9288-4548A3723F42}")
  virtual TGUID GetId() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual void SetProtocole(TypeDelegationAuthentification valeur) = 0;
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& valeur) = 0;
  virtual TGUID GetIdSourceIdentifiant() = 0;
  virtual void SetIdSourceIdentifiant(const TGUID& valeur) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool valeur) = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual void SetEspaces(const TypeOrdinauxEspaces& valeur) = 0;
  virtual TypeModesDeLogin GetModes() = 0;
  virtual void SetModes(TypeModesDeLogin valeur) = 0;
  // Whether guests reach the server without the delegation (False here).
  virtual bool GetAccesInviteSansDelegation() = 0;
  virtual void SetAccesInviteSansDelegation(bool valeur) = 0;
  // Attaches decoration under guid when it can be aggregated
  // (IAvecConteneur) and answers guid; the set then answers guid with it.
  // Anything else is ignored.
  virtual void AjouterDecoration(const TGUID& guid, IInterface* decoration) = 0;
  // Writes the set on noeud; complet adds the identity source and the decorations.
  virtual void SerialiserDansXml(const TNoeudDom& noeud, bool complet) = 0;
  // Reads the set from noeud written in the format version version.
  virtual bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) = 0;
  // True when autre holds the same settings; raises "Protocole incorrect :"
  // for another protocol.
  virtual bool VerifierMemesParametres(IParametresDelegationAuthentification* autre) = 0;
  // True when autre designates the same identity provider.
  virtual bool ConcerneMemeServeur(IParametresDelegationAuthentification* autre) = 0;
  virtual void Assigner(IParametresDelegationAuthentification* autre) = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void Initialiser(const TGUID& id, const QString& nom, const TGUID& idSourceIdentifiant) = 0;
  virtual bool SupprimerFichierMetadata() = 0;
};

// Builds a parameter set of its protocol with an identity.
class IInstanciateurParametresDelegationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurParametresDelegationAuthentification, IInterface, "{C87CD92E-C09B-4B97-9FEC-B5555B904604}")
  virtual IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                                 const TGUID& idSourceIdentifiant) = 0;
};

class TParametresDelegationAuthentification;

// The descriptor of a parameter class: also its constructor, which takes
// the free-on-last-release flag and the spaces accessor (may be nil).
struct TDescripteurClasseParametresDelegation : TDescripteurClasse {
  // nullptr for an abstract class and for the base.
  TParametresDelegationAuthentification* (*creer)(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur);
};

// The common base. Not thread-safe: one thread, the main one.
class TParametresDelegationAuthentification : public TObjetInterfacableExtensible,
                                              public IFSTout,
                                              public IAvecMetaInfoClasse,
                                              public virtual IParametresDelegationAuthentification {
 public:
  // "TPARAMETRESDELEGATIONAUTHENTIFICATION"; never built by name.
  static const TDescripteurClasseParametresDelegation& DescripteurClasse();
  virtual const TDescripteurClasseParametresDelegation& DescripteurClasseObjet() const { return DescripteurClasse(); }

  // Attaches the class's instantiator to its meta-information: nothing
  // here; each protocol's class attaches its own (AjouterInstanciateur).
  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse);
  // The protocol, the identifier, the name and the identity source, in that
  // order; the active flag, spaces, modes and decorations do not travel.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  bool GetAccesInviteSansDelegation() override { return false; }
  void SetAccesInviteSansDelegation(bool /*valeur*/) override {}
  // On noeud: "Protocole", "Id", "Nom" (none when empty), the child
  // "IdSourceIdentifiant" when complet, "Actif" ("true") when active,
  // "Espaces" (their names, with an accessor) and "Modes" joined with blanks
  // when not empty, then, when complet, each decoration in attachment order.
  void SerialiserDansXml(const TNoeudDom& noeud, bool complet) override;
  // Reads "Protocole" without regard to case: missing, empty, 256
  // characters or longer, or unknown, the protocol becomes daAucune and
  // nothing else is read. Then "Id" (the identity source in version 2,
  // whose identifier is the MD5 digest of the name's UTF-8 bytes; the
  // identifier otherwise), "Nom", from version 3 on the child
  // "IdSourceIdentifiant" (kept when empty) and "Actif"; the spaces (with an
  // accessor) and modes replace those held, unknown names skipped; then each
  // decoration reads itself. A bad GUID raises EConvertError, what was read
  // before it kept. Answers False.
  bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) override;
  bool GetLoginDirect() override { return false; }
  // True for the same protocol; raises "Protocole incorrect :" (both
  // identifiers) otherwise. Protocols' classes compare their settings after it.
  bool VerifierMemesParametres(IParametresDelegationAuthentification* autreParam) override;
  // True when autre has the same protocol.
  bool ConcerneMemeServeur(IParametresDelegationAuthentification* autre) override;
  void Assigner(IParametresDelegationAuthentification* /*autre*/) override {}
  void Initialiser(const TGUID& id, const QString& nom, const TGUID& idSourceIdentifiant) override;
  bool SupprimerFichierMetadata() override { return false; }
  // The class's meta-information, its instantiator attached the first time.
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse();
  // That of the object's class; raises when the class did not declare its
  // own descriptor.
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

  TGUID GetId() override { return FId; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  void SetProtocole(TypeDelegationAuthentification valeur) override { FProtocole = valeur; }
  QString GetNom() override { return FNom; }
  void SetNom(const QString& valeur) override { FNom = valeur; }
  TGUID GetIdSourceIdentifiant() override { return FIdSourceIdentifiant; }
  void SetIdSourceIdentifiant(const TGUID& valeur) override { FIdSourceIdentifiant = valeur; }
  bool GetActif() override { return FActif; }
  void SetActif(bool valeur) override { FActif = valeur; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  void SetEspaces(const TypeOrdinauxEspaces& valeur) override { FEspaces = valeur; }
  TypeModesDeLogin GetModes() override { return FModes; }
  void SetModes(TypeModesDeLogin valeur) override { FModes = valeur; }
  // A GUID already attached is not attached again, so that the XML form
  // visits each decoration once.
  void AjouterDecoration(const TGUID& guid, IInterface* decorationParam) override;

  IAccesseurEspacesModesDeLogin* AccesseurEspaces() const { return FAccesseurEspaces.get(); }
  // The GUIDs of the attached decorations, in attachment order.
  const QList<TGUID>& Decorations() const { return FDecorations; }

 protected:
  TParametresDelegationAuthentification(bool liberationAuto, TypeDelegationAuthentification protocole,
                                        IAccesseurEspacesModesDeLogin* accesseurEspaces);

  bool GetInterface(const TGUID& iid, void** objet) override;

  // Attaches an instantiator of type TInstanciateur, made for the class of
  // the meta-information, as its IInstanciateur: the DeclarerInstanciateurs
  // of the protocols' classes.
  template <class TInstanciateur>
  static void AjouterInstanciateur(IMetaInfoClasse* metaInfoClasse) {
    const auto* classe = static_cast<const TDescripteurClasseParametresDelegation*>(metaInfoClasse->GetClasse());
    metaInfoClasse->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateur>(classe));
  }

 private:
  // The decoration found under guid: among the set's own interfaces first,
  // then among the attached ones; nil when none answers as a decoration.
  IDecorationParametresDelegationAuthentification* DecorationSous(const TGUID& guid);

  // A decoration in the extension store: its interface of its GUID and its
  // decoration interface, neither counted (the store owns it).
  struct TypeDecorationAttachee {
    void* interface;
    IDecorationParametresDelegationAuthentification* decoration;
  };

  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
  TGUID FId;
  TypeDelegationAuthentification FProtocole;
  QString FNom;
  TGUID FIdSourceIdentifiant;
  bool FActif = false;
  QList<TGUID> FDecorations;
  TypeOrdinauxEspaces FEspaces;
  TypeModesDeLogin FModes;
  std::unordered_map<TGUID, TypeDecorationAttachee> FAttachees;
};

// The instantiator of a protocol's class: by name, a blank set (no
// identity, no accessor) that the reader then fills; with Instancier, a set
// with the identity given and the instantiator's accessor (nil: nothing in
// the console sets one). Protocols whose sets take more services override
// CreerParametres.
class TInstanciateurParametresDelegationAuthentification : public TCustomInstanciateur,
                                                           public IInstanciateurParametresDelegationAuthentification {
 public:
  explicit TInstanciateurParametresDelegationAuthentification(const TDescripteurClasseParametresDelegation* classe);

  // A blank set owned by the caller; nullptr for an abstract class.
  TObject* Instancier() override;
  // A set of the class with that identity; nil for an abstract class.
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                         const TGUID& idSourceIdentifiant) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  virtual TParametresDelegationAuthentification* CreerParametres(bool liberationAuto,
                                                                 IAccesseurEspacesModesDeLogin* accesseur);
  IAccesseurEspacesModesDeLogin* AccesseurEspaces() const { return FAccesseurEspaces.get(); }

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
  const TDescripteurClasseParametresDelegation* FClasse;
};

namespace detail {
template <class C>
TParametresDelegationAuthentification* CreerParametresDelegation(bool liberationAuto,
                                                                 IAccesseurEspacesModesDeLogin* accesseur) {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else {
    return Creer<C>(liberationAuto, accesseur);
  }
}
}  // namespace detail

}  // namespace orvane

// Declares a protocol's parameter class: its registered wire name (the
// upper-cased class name), its parent, its constructor (bool liberationAuto,
// IAccesseurEspacesModesDeLogin*). The class gives its own static
// DeclarerInstanciateurs. Placed first in the class body; leaves the access public.
#define OV_CLASSE_PARAMETRES_DELEGATION(Classe, Parent, nomDeFil)                                                    \
 public:                                                                                                             \
  static const ::orvane::TDescripteurClasseParametresDelegation& DescripteurClasse() {                               \
    static_assert(::orvane::detail::EstParent<Classe, Parent>(), "the parent is not a base of the class");           \
    static_assert(::std::is_base_of_v<::orvane::TParametresDelegationAuthentification, Parent>,                      \
                  "the parent is not a parameter class");                                                            \
    static_assert(::orvane::detail::EstNomDeFil(nomDeFil), "a wire name is upper case");                             \
    static constexpr ::orvane::TDescripteurClasseParametresDelegation descripteur{                                   \
        {::orvane::ClasseDe<Classe>(), nomDeFil, &::orvane::DescripteurDe<Parent>, &Classe::DeclarerInstanciateurs}, \
        &::orvane::detail::CreerParametresDelegation<Classe>};                                                       \
    return descripteur;                                                                                              \
  }                                                                                                                  \
  const ::orvane::TDescripteurClasseParametresDelegation& DescripteurClasseObjet() const override {                  \
    return DescripteurClasse();                                                                                      \
  }                                                                                                                  \
  static ::orvane::IPtr<::orvane::IMetaInfoClasse> DeclarerMetaInfoClasse() {                                        \
    return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());                                                    \
  }
