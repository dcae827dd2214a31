// Three small blocks: the internal string block ("*INTERNALSTRING", type 21: one free text,
// among them the writer's version record 40001), the user block ("*USER", type 20: passed
// over when read, nothing written) and the texture block ("*TEXTURES", type 19: one RGB image,
// binary files only).
#pragma once

#include "writer/blocks/qlmblock.h"

class QLMInternalStringBlock : public QLMBlock {
 public:
  QLMInternalStringBlock(QLMParser* pParser, int iBlockID);
  ~QLMInternalStringBlock() override;

  QLString GetInfoString() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_sString.Length(); }
  void ClearData() override {}

  void SetString(const QLString& sText) { m_sString = sText; }
  const QLString& GetString() const { return m_sString; }

 private:
  QLString m_sString;
};

class QLMUserBlock : public QLMBlock {
 public:
  QLMUserBlock(QLMParser* pParser, int iBlockID);
  ~QLMUserBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override { return true; }  // a user block is never written
  int GetNumItems() override { return 0; }
  void ClearData() override {}
};

class QLMTextureBlock : public QLMBlock {
 public:
  QLMTextureBlock(QLMParser* pParser, int iBlockID);
  ~QLMTextureBlock() override;

  QLString GetInfoString() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override;
  void ClearData() override;

  // An image to write: width x height pixels of three bytes each (copied).
  bool SetTexture(const QLString& sName, int iWidth, int iHeight, int iCategory,
                  const unsigned char* pubPixels);
  const QLString& GetName() const { return m_sName; }
  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }
  int GetCategory() const { return m_iCategory; }
  const unsigned char* GetPixels() const { return m_pubPixels; }

 private:
  // Three bytes a pixel; a count past the 64-bit range (two sizes near the int limit) is taken
  // as the largest one, which no section holds and no writer takes.
  static QLint64 PixelBytes(int iWidth, int iHeight);
  QLint64 PixelBytes() const { return PixelBytes(m_iWidth, m_iHeight); }

  QLString m_sName;
  int m_iWidth;
  int m_iHeight;
  int m_iCategory;
  unsigned char* m_pubPixels;
};
