! The plot-file sequence of ktr through Quillmark's Fortran-callable routines, called as a
! Fortran program calls them: by their lower-case aliases, every argument by address, each
! CHARACTER argument with its hidden length. One routine is also called through a BIND(C)
! interface with its length as a VALUE c_size_t. The file is opened again and checked.
program quillmark_ktr
  use iso_c_binding, only: c_int, c_char, c_size_t
  implicit none
  integer, external :: qlmffilecreate, qlmffilecreatefile, qlmffileclosefile, qlmffilewriteblock
  integer, external :: qlmffileopenqlmfile, qlmffilegetnumblocks, qlmffilegetblockbytype
  integer, external :: qlmfnodeblockcreate, qlmfnodeblocksetnumnodes, qlmfnodeblockaddnodewithid
  integer, external :: qlmfelemblockcreate, qlmfelemblockaddelemwithid, qlmfelemblockgetpartname
  integer, external :: qlmfgeoblockcreate, qlmfgeoblockaddgeoelemblock
  integer, external :: qlmfresblockcreate, qlmfresblocksetres1d
  integer, external :: qlmfscalblockcreate, qlmfscalblockaddresblock, qlmfscalblockgetname
  integer, external :: qlmfdispblockcreate, qlmfdispblockaddresblock
  integer, external :: qlmfstateinfoblockcreate, qlmfstateinfoblocksetstepdata
  integer, external :: qlmfinternalstringblockcreate
  external :: qlmffiledelete, qlmffilesetoutputdebugerror, qlmffilegeterrormessage
  external :: qlmfnodeblockdelete, qlmfelemblockdelete, qlmfelemblocksetnodeblockid
  external :: qlmfelemblocksetpartname, qlmfelemblocksetpartid, qlmfgeoblockdelete
  external :: qlmfresblockdelete, qlmfresblocksetmaptoblockid, qlmfscalblockdelete
  external :: qlmfscalblocksetname, qlmfscalblocksetresid, qlmfdispblockdelete
  external :: qlmfdispblocksetname, qlmfdispblocksetresid, qlmfdispblocksetrelative
  external :: qlmfstateinfoblockdelete, qlmfinternalstringblockdelete
  external :: qlmfinternalstringblocksetstring
  interface
    subroutine geo_set_name(iBlock, name, n) bind(C, name="QLMFGEOBLOCKSETNAME")
      import :: c_int, c_char, c_size_t
      integer(c_int), intent(in) :: iBlock
      character(kind=c_char), dimension(*), intent(in) :: name
      integer(c_size_t), value :: n
    end subroutine
  end interface

  integer :: iFile, iBlock, i, iStatus, nFailures
  integer :: aiNodeIDs(4), aiQuad(4)
  real :: afXYZ(12), afStress(4)
  character(len=256) :: sPath
  character(len=8) :: sPart
  character(len=20) :: sName
  character(len=100) :: sMessage

  nFailures = 0
  call get_command_argument(1, sPath)
  afXYZ = (/ 0., 0., 0., 1., 0., 0., 1., 1., 0., 0., 1., 0. /)
  aiNodeIDs = (/ 11, 12, 13, 14 /)
  aiQuad = (/ 0, 1, 2, 3 /)
  afStress = (/ 1.5, -2.25, 3.0, 0.125 /)

  call qlmffilesetoutputdebugerror(0)
  iFile = qlmffilecreate()
  call expect(iFile >= 0, 'file handle')
  call expect(qlmffilecreatefile(iFile, 1, 0, sPath) == 1, 'create file')

  iBlock = qlmfnodeblockcreate(1, 1)
  call expect(qlmfnodeblocksetnumnodes(iBlock, 4) == 1, 'room for nodes')
  do i = 1, 4
    iStatus = qlmfnodeblockaddnodewithid(iBlock, afXYZ(3*i-2), afXYZ(3*i-1), afXYZ(3*i), aiNodeIDs(i))
    call expect(iStatus == 1, 'node')
  end do
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write nodes')
  call qlmfnodeblockdelete(iBlock)

  iBlock = qlmfelemblockcreate(1, 1, 0)
  call qlmfelemblocksetnodeblockid(iBlock, 1)
  sPart = 'Slab'
  call qlmfelemblocksetpartname(iBlock, sPart, 8)
  call qlmfelemblocksetpartid(iBlock, 3)
  call expect(qlmfelemblockaddelemwithid(iBlock, 5, aiQuad, 101) == 1, 'element')
  sName = 'x'
  call expect(qlmfelemblockgetpartname(iBlock, sName) == 1, 'part name back')
  call expect(sName(1:4) == 'Slab' .and. sName(5:5) == char(0), 'part name trimmed, zero after it')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write elements')
  call qlmfelemblockdelete(iBlock)

  iBlock = qlmfgeoblockcreate()
  call geo_set_name(iBlock, 'Model   ', int(8, c_size_t))
  call expect(qlmfgeoblockaddgeoelemblock(iBlock, 1) == 1, 'geometry')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write geometry')
  call qlmfgeoblockdelete(iBlock)

  iBlock = qlmfresblockcreate(1, 1, 0, 0)
  call qlmfresblocksetmaptoblockid(iBlock, 1)
  call expect(qlmfresblocksetres1d(iBlock, afStress, 4) == 1, 'results')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write results')
  call qlmfresblockdelete(iBlock)

  iBlock = qlmfscalblockcreate(1)
  sName = 'Stress'
  call qlmfscalblocksetname(iBlock, sName)
  call qlmfscalblocksetresid(iBlock, 7)
  call expect(qlmfscalblockaddresblock(iBlock, 1, 1) == 1, 'scalar step')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write scalar')
  call qlmfscalblockdelete(iBlock)

  iBlock = qlmfdispblockcreate(1)
  call qlmfdispblocksetname(iBlock, 'Moves')
  call qlmfdispblocksetresid(iBlock, 8)
  call qlmfdispblocksetrelative(iBlock, 1)
  call expect(qlmfdispblockaddresblock(iBlock, 1, 1) == 1, 'displacement step')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write displacement')
  call qlmfdispblockdelete(iBlock)

  iBlock = qlmfstateinfoblockcreate()
  call expect(qlmfstateinfoblocksetstepdata(iBlock, 1, 0.5, 1, 'Dead load   ') == 1, 'state')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write states')
  call qlmfstateinfoblockdelete(iBlock)

  iBlock = qlmfinternalstringblockcreate(5)
  call qlmfinternalstringblocksetstring(iBlock, '  written from Fortran  ')
  call expect(qlmffilewriteblock(iFile, iBlock) == 1, 'write text')
  call qlmfinternalstringblockdelete(iBlock)

  call expect(qlmffileclosefile(iFile) == 1, 'close')
  call expect(qlmffileclosefile(iFile) == -5, 'second close')
  call qlmffiledelete(iFile)
  call expect(qlmffileclosefile(iFile) == -18, 'deleted handle')

  ! Read back.
  iFile = qlmffileopenqlmfile(sPath)
  call expect(iFile >= 0, 'open')
  call expect(qlmffilegetnumblocks(iFile) == 9, 'the version record and eight blocks')
  iBlock = qlmffilegetblockbytype(iFile, 9, 0)
  sName = ''
  call expect(qlmfscalblockgetname(iBlock, sName) == 1, 'scalar name back')
  call expect(sName(1:6) == 'Stress' .and. sName(7:7) == char(0), 'scalar name')
  call qlmfscalblockdelete(iBlock)
  call qlmffiledelete(iFile)

  call qlmffilegeterrormessage(-6, sMessage)
  call expect(sMessage(1:24) == 'QLMAERR_FILE_WRITE_ERROR' .and. sMessage(25:25) == char(0), 'code name')

  if (nFailures > 0) then
    print *, nFailures, ' failures'
    stop 1
  end if

contains

  subroutine expect(bOk, sWhat)
    logical, intent(in) :: bOk
    character(len=*), intent(in) :: sWhat
    if (.not. bOk) then
      print *, 'FAILED: ', sWhat
      nFailures = nFailures + 1
    end if
  end subroutine

end program
