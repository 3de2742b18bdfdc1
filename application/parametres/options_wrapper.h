// Options wrappers: an option record (a plain struct of switches, declared in
// a contract file) made editable and persistent without code per field. The
// wrapper binds every option of the record, found in its generated option
// table, to a dotted path in two property trees: current values and
// defaults. On the trees rest the option editor (numbered access), the
// options file of the set ("<set name>.xml" in the program's internal
// folder) and the exchange of a server's options as XML.
//
//   TOptionsWrapperRTTI<TypeOptionsEssai> w(&options, DefautsOptionsDe<TypeOptionsEssai>());
//   w.Initialiser();                  // record and defaults into the trees
//   w.EditerOptionNumero(0, nullptr); // a Boolean toggles
//   w.Valider();                      // the trees into the record
//   w.ToFile();
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/typeinfo/infos_options.h"
#include "serialisation/xml/proprietes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace orvane {

OV_TEXTE_RESSOURCE(SModificationOption, "Modification de %s (%s)");
OV_TEXTE_RESSOURCE(SQuestionLectureFichierOptions,
                   "Voulez-vous lire le fichier xml (%s) d'options alors que le logiciel a été compilé en mode "
                   "release\r\net que le fichier xml ne contient pas forcément les options de production ?");

// The direction of BindOptions.
enum TypeModeLiaison : uint8_t {
  mlInitWrapper = 0,   // the record into the trees
  mlValidWrapper = 1,  // the trees into the record
};

// The value-input service of the option editor.
class IOptionSaisiesDiverses : public virtual IInterface {
 public:
  OV_INTERFACE(IOptionSaisiesDiverses, IInterface, "{32DF87D5-B3FE-4235-A270-3162E2EDA608}")
  // Lets the user change valeur (of its own kind); listeEnum holds the names
  // of an enumeration's values from minEnum on. True when the user confirmed.
  virtual bool SaisirValeur(TProprietes::TypeValeurProp& valeur, const QString& caption, QObject* parent,
                            const QStringList& listeEnum, int32_t minEnum) = 0;
};

// What the tree does not tell of one option.
class TAutreInfo : public TObject {
 public:
  QString Description;
  QString StrDuType;      // the enumeration's or the set's type name; empty for other kinds
  QStringList ListeEnum;  // the enumeration's names (of a set's element type), from MinEnum on
  int32_t MinEnum = 0;
};

class TOptionsWrapper;
// The virtual constructor of a wrapper class.
using TClasseOptionsWrapper = std::unique_ptr<TOptionsWrapper> (*)();

class TOptionsWrapper : public TObject {
 public:
  TOptionsWrapper();
  ~TOptionsWrapper() override;

  // Binds every option of the record: see TypeModeLiaison.
  virtual void BindOptions(TypeModeLiaison mode) = 0;

  // Binding primitives. mlInitWrapper adds the value and the default to the
  // trees and records the option's TAutreInfo; mlValidWrapper copies the
  // tree's value, when the path exists, into the variable.
  void Bind(const QString& pathProp, int32_t* val, const int32_t* valDef, const QString& descr, TypeModeLiaison mode);
  void Bind(const QString& pathProp, uint32_t* val, const uint32_t* valDef, const QString& descr, TypeModeLiaison mode);
  void Bind(const QString& pathProp, int64_t* val, const int64_t* valDef, const QString& descr, TypeModeLiaison mode);
  void Bind(const QString& pathProp, double* val, const double* valDef, const QString& descr, TypeModeLiaison mode);
  void Bind(const QString& pathProp, QString* val, const QString* valDef, const QString& descr, TypeModeLiaison mode);
  void Bind(const QString& pathProp, bool* val, const bool* valDef, const QString& descr, TypeModeLiaison mode);
  // A double carried unchanged as a date-time (tvTDateTime).
  void BindDateTime(const QString& pathProp, double* val, const double* valDef, const QString& descr,
                    TypeModeLiaison mode);
  // A one-byte enumeration as tvInteger; typeInfoEnum may be nil (no names).
  void BindEnum(const QString& pathProp, uint8_t* val, const uint8_t* valDef, const QString& descr,
                const TInfosType* typeInfoEnum, TypeModeLiaison mode);
  // A set of taille bytes (up to 32) as tvSet, with or without its type.
  void BindSet(const QString& pathProp, void* val, const void* valDef, const QString& descr, int32_t taille,
               const TInfosType* typeInfoSetof, TypeModeLiaison modeParam);
  void BindSet(const QString& pathProp, void* val, const void* valDef, const QString& descr, int32_t taille,
               TypeModeLiaison mode);
  // Adds an empty sub-tree of that name to each tree that lacks it.
  void AddSubTree(const QString& nomClef);
  // Empties both trees and forgets every TAutreInfo.
  void Vider();

  // Vider, then the record and the defaults into the trees.
  void Initialiser();
  // The trees into the record: options missing from the tree keep their value.
  void Valider();

  // Option N (0-based) in the order of the current tree's leaves (depth
  // first, names sorted without case). A number out of range gives an empty
  // identifier and makes the other queries raise.
  int32_t GetNbOptions() const;
  QString GetStrIdentifiant(int32_t n) const;
  QString GetStrDescription(int32_t n) const;
  QString GetStrType(int32_t n) const;
  QString GetStrValeur(int32_t n) const;
  bool GetEstValeurParDefaut(int32_t n) const;
  // A Boolean toggles; another kind goes through the value-input service.
  // Changes the trees only (Valider carries them into the record).
  bool EditerOptionNumero(int32_t n, QObject* parent);
  bool AffecterValeurParDefautAOptionNumero(int32_t n);

  // The set's file: the internal folder of the program, the set name, ".xml".
  QString FichierSauvegarde() const;
  // Writes the current tree to FichierSauvegarde (root "Options"), replacing
  // the file at once; false, traced, when it could not be saved.
  bool ToFile();
  // Reads a file (FichierSauvegarde when nom is empty) into the current tree
  // and validates: false when it is missing, refused, not read, or not valid
  // (the last two delete it). "Tag de type inconnu" propagates.
  bool FromFile(const QString& nom = QString());
  void DeleteFile();
  void ToXmlNode(const TNoeudDom& nodePere);
  // Empties the current tree, reads it from the children of node, validates.
  void FromXMLNode(const TNoeudDom& node);

  // Appends a wrapper class to the list loaded at start-up.
  static void Declarer(TClasseOptionsWrapper classe);
  // For each declared class in order: a wrapper, FromFile, freed; then the
  // list is emptied. Run once, before any window.
  static void ChargerOptionsDeclarees();

  // The question asked before an options file is read by a program started
  // without any argument: true reads it. Without one installed the answer is
  // yes. Returns the previous one.
  using TQuestionLecture = bool (*)(const QString& question);
  static TQuestionLecture InstallerQuestionLecture(TQuestionLecture question);
  // Forgets the cached internal folder (the roots moved, in tests).
  static void OublierDossierSauvegarde();

  const QString& NomOptions() const { return FNomOptions; }
  TProprietes& ValeurOptions() { return *FValeurOptions; }
  TProprietes& ValeursParDefaut() { return *FValeursParDefaut; }
  void SetOptionSaisiesDiverses(IOptionSaisiesDiverses* saisie) { FOptionSaisiesDiverses = saisie; }

 protected:
  // Run after each Valider: a record that lower layers mirror copies there.
  virtual void ApresValidation() {}
  // Binds one option of an option table: the field at val, its default at valDef.
  void BindOption(const TInfosOption& option, void* val, const void* valDef, TypeModeLiaison mode);

  QString FNomOptions;

 private:
  template <class V>
  void BindValeur(const QString& pathProp, V* val, const V* valDef, const QString& descr, TypeModeLiaison mode);
  TAutreInfo* AjouterAutreInfo(const QString& pathProp, const QString& descr);
  const TAutreInfo* AutreInfo(const QString& pathProp) const;
  // Option n: its path and value; raises when n is out of range.
  TProprietes::TypeCoupleEnumere OptionNumero(int32_t n) const;

  std::unique_ptr<TProprietes> FValeurOptions;
  std::unique_ptr<TProprietes> FValeursParDefaut;
  std::map<QString, std::unique_ptr<TAutreInfo>> FAutresInfos;  // keyed by the lower-cased path
  IPtr<IOptionSaisiesDiverses> FOptionSaisiesDiverses;
};

// The wrapper of one option record type T, bound to the record at
// addrGlobale (the program-wide variable, or a wrapper's private copy).
template <class T>
class TOptionsWrapperRTTI : public TOptionsWrapper {
 public:
  TOptionsWrapperRTTI(T* addrGlobale, const T& optionsDef)
      : FAddrGlobale(reinterpret_cast<uint8_t*>(addrGlobale)),
        FOptionsDef(optionsDef),
        FOpts(InfosOptionsDe<T>()->options) {
    FNomOptions =
        QString::fromUtf8(InfosOptionsDe<T>()->nom.data(), static_cast<qsizetype>(InfosOptionsDe<T>()->nom.size()));
  }

  void BindOptions(TypeModeLiaison mode) override {
    for (const TInfosOption& o : FOpts)
      BindOption(o, FAddrGlobale + o.offset, reinterpret_cast<const uint8_t*>(&FOptionsDef) + o.offset, mode);
  }

 private:
  uint8_t* FAddrGlobale;
  T FOptionsDef;
  std::span<const TInfosOption> FOpts;  // the options of T, in walk order
};

}  // namespace orvane
