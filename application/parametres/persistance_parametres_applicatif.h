// Settings files (".xcfg"): an XML document whose element "ROOT" carries the
// "VERSION" of the program that wrote it and holds one element per
// component's section. A store (TPersistanceParametresApplicatif) owns one
// file: it loads it, lets components find or create their sections, saves
// it, keeps a dated backup on request, and sets a damaged file aside.
//
//   IPtr<IPersistanceParametresApplicatif> p =
//       Creer<TPersistanceParametresApplicatif>(dossiers.get(), NDS_AppliVersionnee, QString(), nullptr);
//   TNoeudDom s = p->Section(u"Courrier"_qs, 2, false);      // <Courrier VERSION="2"/>
//   ...
//   p->Sauver();
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ROOT VERSION="2024.0.3.1"><Courrier VERSION="2">...</Courrier></ROOT>
//
// Processes that share a file (the console, sibling programs) take one lock
// named after the file ("Global\" and the MD5 of its lower-cased path, a
// lock file of the machine's lock folder) around every load and save. A
// file that the XML parser refuses, or whose document element is not
// "ROOT" (in any case), is moved to the corrupt name (config.corrompu.xcfg)
// with the error text beside it (config.corrompu.xcfg.txt), and the store
// starts empty with EstCorrompu. A file that cannot be opened is left where
// it is: the store starts empty and refuses to save over it until a load
// succeeds. Saves replace the file atomically. A store whose file may be
// changed by another process takes a handler: a save that finds the file
// changed since the last load or save writes nothing and tells the handler.
//
// Stores belong to the main thread; the watcher's thread only flags changes.
#pragma once

#include "application/identite/dossiers_donnees.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/surveillance_fichier.h"
#include "foundation/values/versions.h"
#include "platform/systeme/dom_xml.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurLectureFichierXml, "Erreur lecture fichier XML");
OV_TEXTE_RESSOURCE(SRootInvalide, "root invalide");

// The command-line switch whose value suffixes the program's settings file.
inline constexpr char16_t kCommutateurSuffixeXcfg[] = u"ForcerSuffixeXFCGApp";

class IPersistanceParametresApplicatifPartages;

// What a store's creator may add: told after each save, and a second,
// shared document searched by TrouverSection for the sections missing from
// the store's own. No creator of this program gives one.
class ICompagnonPersistanceParametres : public virtual IInterface {
 public:
  OV_INTERFACE(ICompagnonPersistanceParametres, IInterface, "{5B0F7C3E-2D8A-4C61-9E47-A1D3F6B2C805}")
  virtual void SurSauvegarde(const TDocumentDom& document) = 0;
  // The shared document, or a nil one.
  virtual TDocumentDom DocumentPartage() = 0;
};

class IPersistanceParametresApplicatif : public virtual IInterface {
 public:
  OV_INTERFACE(IPersistanceParametresApplicatif, IInterface, "{82CD5F7D-0452-4735-A581-B3FB0563599B}")
  virtual TDocumentDom Document() = 0;
  // The root's "VERSION" split at "."; an empty one gives no number; a part
  // that is not a number raises EConvertError.
  virtual TypeVersion Version() = 0;
  virtual bool EstCorrompu() = 0;
  // True when the file was written; never raises.
  virtual bool Sauver() = 0;
  // Reloads the file (or starts empty, or sets it aside); never raises.
  virtual void Charger() = 0;
  // The document element, or nil.
  virtual TNoeudDom Racine() = 0;
  // The first node that the XPath selects below the root, else in the
  // shared document; its "VERSION" (1 when missing or not a number).
  virtual bool TrouverSection(const QString& chemin, TNoeudDom& noeud, bool& depuisPartage, int32_t& version) = 0;
  // The section of that name below the root, created when missing (or
  // created anew with remplacer); a version other than 0 is set on it.
  virtual TNoeudDom Section(const QString& nom, int32_t version, bool remplacer) = 0;
  // Starts the file anew and saves it; with sauvegarderAvant, after a dated
  // copy of the file (config_2024_09_01_14_05.xcfg). A copy that cannot be
  // made stops it; a copy of the same minute already there does not.
  virtual void Reinitialiser(bool sauvegarderAvant) = 0;
  // Deletes the corrupt copy; EstCorrompu becomes false.
  virtual void EffacerCorrompu() = 0;
  virtual TypeNiveauDossierSpecial Niveau() = 0;
};

// Told when the file was changed by someone else: during a save (which
// then wrote nothing) or when a change was seen.
class ITraitementModifExternePersistanceApplicatif : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementModifExternePersistanceApplicatif, IInterface, "{B2B39174-D995-49C5-A17D-9C3D134F5C90}")
  virtual void ModificationExterne(IPersistanceParametresApplicatifPartages* persistance, bool pendantSauvegarde) = 0;
};

class IPersistanceParametresApplicatifPartages : public IPersistanceParametresApplicatif {
 public:
  OV_INTERFACE(IPersistanceParametresApplicatifPartages, IPersistanceParametresApplicatif,
               "{76CCBBE6-85EA-4B28-BD3C-FD9754753B9A}")
  virtual IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModification() = 0;
  virtual void SetTraitementModification(ITraitementModifExternePersistanceApplicatif* traitement) = 0;
  virtual bool SurveillanceActive() = 0;
  // Starts or stops watching the file (a main-loop service on idle).
  virtual void SetSurveillance(bool active) = 0;
  // Tells the handler when the file's last-write time moved since the last
  // load, save or check.
  virtual void VerifierModificationExterne() = 0;
};

class TPersistanceParametresApplicatif : public TObjetInterfacable, public IPersistanceParametresApplicatifPartages {
 public:
  // The clock of the dated backups.
  using THorloge = std::function<QDateTime()>;

  // The file: the path when it names a file; the program's file name with
  // ".xcfg" in the folder when it ends with a separator; the program's path
  // with ".xcfg" when empty. Loads it.
  TPersistanceParametresApplicatif(const QString& chemin, ICompagnonPersistanceParametres* compagnon,
                                   const QString& texteVersion);
  // The version text of the registered identity (its numbers joined by ".").
  TPersistanceParametresApplicatif(const QString& chemin, ICompagnonPersistanceParametres* compagnon);
  // "config.xcfg" in the folder of the level (common application data,
  // with the country, created), below the sub-folder when given.
  TPersistanceParametresApplicatif(IDossierSpecial* dossiers, TypeNiveauDossierSpecial niveau,
                                   const QString& sousDossier, ICompagnonPersistanceParametres* compagnon);
  // The program's own file in the current data folder, at NDS_Application:
  // the program's name, "_" and the value of ForcerSuffixeXFCGApp when it
  // has a safe one (NomDossierSur), ".xcfg".
  TPersistanceParametresApplicatif(IDossierSpecial* dossiers, ICompagnonPersistanceParametres* compagnon);
  // Stops the watch; saves nothing.
  ~TPersistanceParametresApplicatif() override;

  TDocumentDom Document() override { return FDocument; }
  TypeVersion Version() override;
  bool EstCorrompu() override { return FCorrompu; }
  bool Sauver() override;
  void Charger() override;
  TNoeudDom Racine() override;
  bool TrouverSection(const QString& chemin, TNoeudDom& noeud, bool& depuisPartage, int32_t& version) override;
  TNoeudDom Section(const QString& nom, int32_t version, bool remplacer) override;
  void Reinitialiser(bool sauvegarderAvant) override;
  void EffacerCorrompu() override;
  TypeNiveauDossierSpecial Niveau() override { return FNiveau; }

  IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModification() override { return FTraitement; }
  void SetTraitementModification(ITraitementModifExternePersistanceApplicatif* traitement) override {
    FTraitement = traitement;
  }
  bool SurveillanceActive() override { return static_cast<bool>(FSurveillant); }
  void SetSurveillance(bool active) override;
  void VerifierModificationExterne() override;

  const QString& NomFichier() const { return FNomFichier; }
  // The corrupt name of the file: its extension preceded by ".corrompu".
  QString NomFichierCorrompu() const;
  // The lock's name: "Global\" and the MD5 of the lower-cased path in hexadecimal.
  static QString NomVerrou(const QString& chemin);
  void SetHorloge(THorloge horloge) { FHorloge = std::move(horloge); }
  // A file the console's programs share, which may hold secrets: saved
  // 0660 in the console's group, never readable by others.
  void SetFichierPartage(bool partage) { FPartage = partage; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void InitialiserDocument();
  void MettreDeCote(const QString& message);

  IPtr<ICompagnonPersistanceParametres> FCompagnon;
  TypeNiveauDossierSpecial FNiveau = NDS_Application;
  TDocumentDom FDocument;
  TDocumentDom FDocumentPartage;
  QString FNomFichier;
  QString FTexteVersion;
  IPtr<ITraitementModifExternePersistanceApplicatif> FTraitement;
  IPtr<IServiceOrvaneSurveillantModificationFichier> FSurveillant;
  // The file's last-write time at the last load, save or check (a file time; 0: unknown).
  uint64_t FDateFichier = 0;
  bool FCorrompu = false;
  // The file is there but could not be read: it must not be saved over.
  bool FIllisible = false;
  bool FPartage = false;
  THorloge FHorloge;
};

// Hands a change that the file watcher saw to its store (not counted: the
// store stops the watch before it goes).
class TTraitementModifExternePersistanceApplicatif : public TObjetInterfacable,
                                                     public ITraitementSurModificationFichier {
 public:
  explicit TTraitementModifExternePersistanceApplicatif(IPersistanceParametresApplicatifPartages* persistance);
  void SurModification(const QString& nomFichier) override;
  void SurErreur(const QString& nomFichier, Exception* exception) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPersistanceParametresApplicatifPartages* FPersistance;
};

class IListePersistanceParametresApplicatif : public virtual IInterface {
 public:
  OV_INTERFACE(IListePersistanceParametresApplicatif, IInterface, "{B2EA519B-0992-4FCB-A983-1B7EDE147D27}")
  // The store of the level, or none.
  virtual IPtr<IPersistanceParametresApplicatif> Get(TypeNiveauDossierSpecial niveau) = 0;
  // Adds the store under its level; a second store of a level raises
  // EListError "Doublons non autorisés".
  virtual void Ajouter(IPersistanceParametresApplicatif* persistance) = 0;
};

class TListePersistanceParametresApplicatif : public TObjetInterfacable, public IListePersistanceParametresApplicatif {
 public:
  TListePersistanceParametresApplicatif();
  IPtr<IPersistanceParametresApplicatif> Get(TypeNiveauDossierSpecial niveau) override;
  void Ajouter(IPersistanceParametresApplicatif* persistance) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QHash<int, IPtr<IPersistanceParametresApplicatif>> FListe;
};

}  // namespace orvane
