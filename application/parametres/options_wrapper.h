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
  // Lets the user change AValeur (of its own kind); AListeEnum holds the names
  // of an enumeration's values from AMinEnum on. True when the user confirmed.
  virtual bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ACaption, QObject* AParent,
                            const QStringList& AListeEnum, int32_t AMinEnum) = 0;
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
  virtual void BindOptions(TypeModeLiaison AMode) = 0;

  // Binding primitives. mlInitWrapper adds the value and the default to the
  // trees and records the option's TAutreInfo; mlValidWrapper copies the
  // tree's value, when the path exists, into the variable.
  void Bind(const QString& APathProp, int32_t* AVal, const int32_t* AValDef, const QString& ADescr,
            TypeModeLiaison AMode);
  void Bind(const QString& APathProp, uint32_t* AVal, const uint32_t* AValDef, const QString& ADescr,
            TypeModeLiaison AMode);
  void Bind(const QString& APathProp, int64_t* AVal, const int64_t* AValDef, const QString& ADescr,
            TypeModeLiaison AMode);
  void Bind(const QString& APathProp, double* AVal, const double* AValDef, const QString& ADescr,
            TypeModeLiaison AMode);
  void Bind(const QString& APathProp, QString* AVal, const QString* AValDef, const QString& ADescr,
            TypeModeLiaison AMode);
  void Bind(const QString& APathProp, bool* AVal, const bool* AValDef, const QString& ADescr, TypeModeLiaison AMode);
  // A double carried unchanged as a date-time (tvTDateTime).
  void BindDateTime(const QString& APathProp, double* AVal, const double* AValDef, const QString& ADescr,
                    TypeModeLiaison AMode);
  // A one-byte enumeration as tvInteger; ATypeInfoEnum may be nil (no names).
  void BindEnum(const QString& APathProp, uint8_t* AVal, const uint8_t* AValDef, const QString& ADescr,
                const TInfosType* ATypeInfoEnum, TypeModeLiaison AMode);
  // A set of ATaille bytes (up to 32) as tvSet, with or without its type.
  void BindSet(const QString& APathProp, void* AVal, const void* AValDef, const QString& ADescr, int32_t ATaille,
               const TInfosType* ATypeInfoSetof, TypeModeLiaison AMode);
  void BindSet(const QString& APathProp, void* AVal, const void* AValDef, const QString& ADescr, int32_t ATaille,
               TypeModeLiaison AMode);
  // Adds an empty sub-tree of that name to each tree that lacks it.
  void AddSubTree(const QString& ANomClef);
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
  QString GetStrIdentifiant(int32_t N) const;
  QString GetStrDescription(int32_t N) const;
  QString GetStrType(int32_t N) const;
  QString GetStrValeur(int32_t N) const;
  bool GetEstValeurParDefaut(int32_t N) const;
  // A Boolean toggles; another kind goes through the value-input service.
  // Changes the trees only (Valider carries them into the record).
  bool EditerOptionNumero(int32_t N, QObject* AParent);
  bool AffecterValeurParDefautAOptionNumero(int32_t N);

  // The set's file: the internal folder of the program, the set name, ".xml".
  QString FichierSauvegarde() const;
  // Writes the current tree to FichierSauvegarde (root "Options"), replacing
  // the file at once; false, traced, when it could not be saved.
  bool ToFile();
  // Reads a file (FichierSauvegarde when ANom is empty) into the current tree
  // and validates: false when it is missing, refused, not read, or not valid
  // (the last two delete it). "Tag de type inconnu" propagates.
  bool FromFile(const QString& ANom = QString());
  void DeleteFile();
  void ToXmlNode(const TNoeudDom& ANodePere);
  // Empties the current tree, reads it from the children of ANode, validates.
  void FromXMLNode(const TNoeudDom& ANode);

  // Appends a wrapper class to the list loaded at start-up.
  static void Declarer(TClasseOptionsWrapper AClasse);
  // For each declared class in order: a wrapper, FromFile, freed; then the
  // list is emptied. Run once, before any window.
  static void ChargerOptionsDeclarees();

  // The question asked before an options file is read by a program started
  // without any argument: true reads it. Without one installed the answer is
  // yes. Returns the previous one.
  using TQuestionLecture = bool (*)(const QString& AQuestion);
  static TQuestionLecture InstallerQuestionLecture(TQuestionLecture AQuestion);
  // Forgets the cached internal folder (the roots moved, in tests).
  static void OublierDossierSauvegarde();

  const QString& NomOptions() const { return FNomOptions; }
  TProprietes& ValeurOptions() { return *FValeurOptions; }
  TProprietes& ValeursParDefaut() { return *FValeursParDefaut; }
  void SetOptionSaisiesDiverses(IOptionSaisiesDiverses* ASaisie) { FOptionSaisiesDiverses = ASaisie; }

 protected:
  // Run after each Valider: a record that lower layers mirror copies there.
  virtual void ApresValidation() {}
  // Binds one option of an option table: the field at AVal, its default at AValDef.
  void BindOption(const TInfosOption& AOption, void* AVal, const void* AValDef, TypeModeLiaison AMode);

  QString FNomOptions;

 private:
  template <class V>
  void BindValeur(const QString& APathProp, V* AVal, const V* AValDef, const QString& ADescr, TypeModeLiaison AMode);
  TAutreInfo* AjouterAutreInfo(const QString& APathProp, const QString& ADescr);
  const TAutreInfo* AutreInfo(const QString& APathProp) const;
  // Option N: its path and value; raises when N is out of range.
  TProprietes::TypeCoupleEnumere OptionNumero(int32_t N) const;

  std::unique_ptr<TProprietes> FValeurOptions;
  std::unique_ptr<TProprietes> FValeursParDefaut;
  std::map<QString, std::unique_ptr<TAutreInfo>> FAutresInfos;  // keyed by the lower-cased path
  IPtr<IOptionSaisiesDiverses> FOptionSaisiesDiverses;
};

// The wrapper of one option record type T, bound to the record at
// AAddrGlobale (the program-wide variable, or a wrapper's private copy).
template <class T>
class TOptionsWrapperRTTI : public TOptionsWrapper {
 public:
  TOptionsWrapperRTTI(T* AAddrGlobale, const T& AOptionsDef)
      : FAddrGlobale(reinterpret_cast<uint8_t*>(AAddrGlobale)),
        FOptionsDef(AOptionsDef),
        FOpts(InfosOptionsDe<T>()->options) {
    FNomOptions =
        QString::fromUtf8(InfosOptionsDe<T>()->nom.data(), static_cast<qsizetype>(InfosOptionsDe<T>()->nom.size()));
  }

  void BindOptions(TypeModeLiaison AMode) override {
    for (const TInfosOption& o : FOpts)
      BindOption(o, FAddrGlobale + o.offset, reinterpret_cast<const uint8_t*>(&FOptionsDef) + o.offset, AMode);
  }

 private:
  uint8_t* FAddrGlobale;
  T FOptionsDef;
  std::span<const TInfosOption> FOpts;  // the options of T, in walk order
};

}  // namespace orvane
