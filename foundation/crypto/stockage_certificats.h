// Certificate stores as the system keeps them: the stand-in for the Windows
// system stores ("MY", "ROOT", "CA" ... of the machine or of the
// current user) and memory stores (an opened PFX). A system store is a folder:
//
//   machine  <DossierSystemeMachine()>/Certificats/<NOM>               (folders 0755, console group)
//   user     <DossierDonneesUtilisateur()>/Orvane/Certificats/<NOM>    (folders 0700)
//
// with one certificate per file (DER or PEM, named "*.pem", "*.cer", "*.crt"
// or "*.der"; written as "<THUMBPRINT>.pem"), its private key beside it in
// "<base>.key" (PEM, mode 0600) and its friendly name in "<base>.nom"
// (UTF-8). The machine's stores lie in the system folder
// (platform/dossiers/dossier_systeme.h), which only root writes; the roots follow
// platform/dossiers/dossiers_xdg.h, so tests move them with OV_DONNEES_MACHINE and
// XDG_DATA_HOME. Only regular files of at most kTailleMaxFichierCertificat
// bytes are read, never through a link. A memory store lives with its object.
//
//   TStockageCertificats* s = nullptr;
//   if (!OuvrirStockageSysteme(u"ROOT"_qs, true, s)) ... errno
//   std::vector<TContexteCertificat*> v;
//   s->Enumerer(v);                        // each context is the caller's
//
// Like the platform calls they stand in for, these report failure with
// false and errno. A store object is used by one thread at a time; several
// objects (and processes) may share one folder: every file is replaced in
// one rename, so a reader sees the old file or the new one.
#pragma once

#include "foundation/crypto/contexte_certificat.h"

#include <QString>

#include <vector>

namespace orvane {

class TStockageCertificats {
 public:
  TStockageCertificats() = default;
  TStockageCertificats(const TStockageCertificats&) = delete;
  TStockageCertificats& operator=(const TStockageCertificats&) = delete;
  virtual ~TStockageCertificats();

  // Appends every certificate of the store, each as a new context that the
  // caller frees. Unreadable files are skipped.
  virtual bool Enumerer(std::vector<TContexteCertificat*>& contextes) = 0;
  // Adds a copy of the certificate, its friendly name and (when it may be
  // persisted) its private key, replacing a certificate of the same
  // thumbprint; stocke is the stored context, the caller's to free.
  virtual bool Ajouter(TContexteCertificat* contexte, TContexteCertificat*& stocke) = 0;
  // Removes the certificate of the context's thumbprint, with its key and
  // friendly name; ENOENT when the store does not hold it.
  virtual bool Supprimer(const TContexteCertificat* contexte) = 0;
  // The store's folder; empty for a memory store.
  virtual QString Dossier() const { return QString(); }
};

// The folder of a system store (the name upper-cased).
QString DossierStockageSysteme(const QString& nom, bool machine);
// Opens the system store of that name. The usual names ("MY", "ROOT", "CA",
// "TRUST", "DISALLOWED", "TRUSTEDPEOPLE", "TRUSTEDPUBLISHER", "AUTHROOT",
// "REQUEST", "ADDRESSBOOK") always exist (their folder is made at the first
// addition); another name needs its folder (ENOENT). EINVAL for a name that
// cannot be a folder name.
bool OuvrirStockageSysteme(const QString& nom, bool machine, TStockageCertificats*& stockage);
// A new, empty memory store.
TStockageCertificats* CreerStockageMemoire();

// Replaces the friendly-name file of a certificate of a folder store (an
// empty name removes it).
bool EcrireNomConvivialFichier(const QString& fichier, const QString& nom);

}  // namespace orvane
