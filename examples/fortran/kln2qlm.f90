! kln2qlm: the nodes of a KLN result file, read through Drevel, written as the node block of a
! QLM plot file through Quillmark's Fortran-callable routines.
!
!   kln2qlm MODEL.KLN OUT.QLM
!
! Build against an installed Kestrun (here under /opt/kestrun) with pkg-config alone, as the
! README does: the run path lets the program find the libraries when it starts, wherever the
! prefix lies (without it, start it with LD_LIBRARY_PATH=/opt/kestrun/lib):
!   export PKG_CONFIG_PATH=/opt/kestrun/lib/pkgconfig
!   gfortran kln2qlm.f90 -o kln2qlm $(pkg-config --libs drevel quillmark) -Wl,-rpath,$(pkg-config --variable=libdir drevel)
program kln2qlm
  implicit none
  integer, external :: qlmffilecreate, qlmffilecreatefile, qlmffilewriteblock, qlmffileclosefile
  integer, external :: qlmfnodeblockcreate, qlmfnodeblocksetnodeswithids
  external :: qlmffiledelete, qlmfnodeblockdelete
  integer, parameter :: maxnodes = 100000
  character(len=512) :: kln, qlm
  character(len=8) :: status
  integer :: ierr, nunits, isup, nrec, nref, nw, key, n, ifile, iblock, ok
  integer :: mc(2), md(4), iref(3)
  real :: rec(8)
  real, allocatable :: xyz(:)
  integer, allocatable :: ids(:)

  if (command_argument_count() /= 2) then
    write (*, '(a)') 'usage: kln2qlm MODEL.KLN OUT.QLM'
    stop 2
  end if
  call get_command_argument(1, kln)
  call get_command_argument(2, qlm)

  ! The file library: print unit 6 (standard output), its usual units.
  mc = (/ 21, 22 /)
  md = (/ 23, 24, 25, 26 /)
  nunits = 10
  call klftol(6, -1, nunits, mc, 4, md, ierr)
  if (ierr /= 0) then
    write (*, '(a,i0)') 'kln2qlm: Drevel did not start, status ', ierr
    stop 1
  end if
  status = 'READ'
  call open73(1, '', trim(kln), '', status)
  if (status(1:7) /= 'RESULTS') then
    write (*, '(a)') 'kln2qlm: cannot read ' // trim(kln) // ' as a KLN file'
    stop 1
  end if
  isup = 0
  call csel73(isup, ierr)
  nrec = 0
  if (ierr == 0) call gnrc73('GCOORD', nrec, iref, nref, ierr)
  if (ierr /= 0 .or. nrec < 1 .or. nrec > maxnodes) then
    write (*, '(a,i0,a)') 'kln2qlm: ' // trim(kln) // ' has no node coordinates (status ', ierr, ')'
    call clos73(0, ierr)
    stop 1
  end if
  allocate (xyz(3 * nrec), ids(nrec))
  n = 0
  do key = 1, nrec
    call gres73('GCOORD', nw, key, 1, rec, 8, ierr)
    if (ierr /= 0 .or. nw < 5) exit
    n = n + 1
    ids(n) = nint(rec(2))
    xyz(3 * n - 2:3 * n) = rec(3:5)
  end do
  call clos73(0, ierr)
  if (n /= nrec) then
    write (*, '(a,i0,a)') 'kln2qlm: node ', n + 1, ' of ' // trim(kln) // ' cannot be read'
    stop 1
  end if

  ifile = qlmffilecreate()
  ok = qlmffilecreatefile(ifile, 1, 0, trim(qlm))
  iblock = qlmfnodeblockcreate(1, 1)
  if (ok == 1) ok = qlmfnodeblocksetnodeswithids(iblock, xyz, n, ids)
  if (ok == 1) ok = qlmffilewriteblock(ifile, iblock)
  call qlmfnodeblockdelete(iblock)
  if (qlmffileclosefile(ifile) /= 1) ok = 0
  call qlmffiledelete(ifile)
  if (ok /= 1) then
    write (*, '(a)') 'kln2qlm: cannot write ' // trim(qlm)
    stop 1
  end if
  write (*, '(a,i0,a)') 'kln2qlm: ', n, ' nodes of ' // trim(kln) // ' written to ' // trim(qlm)
end program kln2qlm
